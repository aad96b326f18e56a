#!/bin/bash
# Long fuzzing with libFuzzer (clang): scripts/fuzz.sh NAME [SECONDS]
# New interesting inputs go to build/fuzz/corpus-NAME; copy small ones worth
# keeping into fuzz/corpus/NAME. The readers of OBJ and ".qev" files get a
# dictionary of their keywords and tags (fuzz/dict) and inputs of up to 1 MiB,
# so that mutations reach the large seeds' blocks and long lines.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
name=$1
seconds=${2:-60}
command -v clang++ >/dev/null || { apt-get update -qq && apt-get install -y -qq clang libclang-rt-14-dev >/dev/null; }
[ -f build/fuzz/build.ninja ] ||
    CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQEV_LIBFUZZER=ON >/dev/null
cmake --build build/fuzz --target "fuzz_$name"
mkdir -p "build/fuzz/corpus-$name"
options=()
case $name in
obj_import) options=(-dict=fuzz/dict/obj_import.dict -max_len=1048576) ;;
qev_mesh | qev_rewrite) options=(-dict=fuzz/dict/qev.dict -max_len=1048576) ;;
esac
"build/fuzz/bin/fuzz_$name" -max_total_time="$seconds" ${options[@]+"${options[@]}"} \
    "build/fuzz/corpus-$name" "fuzz/corpus/$name"
