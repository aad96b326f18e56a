# Compiler and linker settings shared by every target of a build.

add_compile_options(-Wall -Wextra -Wformat=2 -Wno-unused-parameter -ffp-contract=off)

if(WIN32)
    # Same printf/scanf behaviour in every build; Windows 7 API level.
    add_compile_definitions(__USE_MINGW_ANSI_STDIO=1 _WIN32_WINNT=0x0601 WINVER=0x0601
                            WIN32_LEAN_AND_MEAN NOMINMAX)
    # Nothing beyond Windows itself on the artist's machine.
    add_link_options(-static -static-libgcc -static-libstdc++)
    if(QEV_X86)
        # The shipped 32-bit binaries compute what the tested 64-bit ones do.
        add_compile_options(-msse2 -mfpmath=sse)
    endif()
else()
    option(QEV_SANITIZE "Build the native tree with AddressSanitizer and UBSan" ON)
    if(QEV_SANITIZE)
        add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all
                            -fno-omit-frame-pointer)
        add_link_options(-fsanitize=address,undefined)
    endif()
endif()
