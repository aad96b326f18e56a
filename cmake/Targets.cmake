# Helpers that every component uses to declare its targets and tests.

# Windows tests run under wine64 in a prefix of this build folder, made by the
# WinePrefix fixture (scripts/wine-prefix.sh) and ended after the last test.
if(WIN32)
    set(QEV_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_SOURCE_DIR}/scripts/wine-run.sh ${QEV_WINEPREFIX})
endif()

# GoogleTest and GoogleMock from Debian's source package, built by each toolchain.
set(QEV_GOOGLETEST_DIR /usr/src/googletest CACHE PATH "GoogleTest source tree")
if(EXISTS ${QEV_GOOGLETEST_DIR}/CMakeLists.txt)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
    add_subdirectory(${QEV_GOOGLETEST_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
    # Our warnings are not GoogleTest's business.
    foreach(t gtest gtest_main gmock gmock_main)
        target_compile_options(${t} PRIVATE -w)
    endforeach()
endif()

# qev_add_test(NAME SOURCES ... [LIBS ...] [TREE] [DIALOGS] [WINDOWS_ONLY])
#   One GoogleTest executable, run as one ctest test. TREE: it uses the fixed
#   "C:\Users\Public\Marovek" tree, so it never runs beside another such test.
#   DIALOGS: it shows or dismisses "#32770" dialogs or checks which window is
#   in front: the whole desktop is its, so it never runs beside another such
#   test.
function(qev_add_test name)
    cmake_parse_arguments(T "TREE;DIALOGS;WINDOWS_ONLY" "" "SOURCES;LIBS" ${ARGN})
    if(T_WINDOWS_ONLY AND NOT WIN32)
        return()
    endif()
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE ${T_LIBS} gmock gtest_main)
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
    if(WIN32 AND QEV_X86)
        # 32-bit tests are compiled (to keep the code honest) but cannot run here.
        return()
    endif()
    add_test(NAME ${name} COMMAND ${name})
    # Generous: the bound catches a hang, not a slow run on a busy machine.
    set_tests_properties(${name} PROPERTIES TIMEOUT 300)
    if(WIN32)
        set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED WinePrefix
            ENVIRONMENT "QEV_TEST_BIN=${CMAKE_BINARY_DIR}/bin")
    else()
        # Scratch folders inside this build folder: two checkouts testing at
        # once must not share "/tmp/qev-test-<name>".
        file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/tmp)
        set_tests_properties(${name} PROPERTIES ENVIRONMENT "TMPDIR=${CMAKE_BINARY_DIR}/tmp")
    endif()
    set(locks "")
    if(T_TREE)
        list(APPEND locks MarovekTree)
    endif()
    if(T_DIALOGS)
        list(APPEND locks Desktop)
    endif()
    if(locks)
        set_tests_properties(${name} PROPERTIES RESOURCE_LOCK "${locks}")
    endif()
endfunction()

# qev_add_program(NAME SOURCES ... [LIBS ...])
#   A deliverable program: windowed with no window, "asInvoker" manifest,
#   large-address-aware in the 32-bit build.
function(qev_add_program name)
    cmake_parse_arguments(P "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} WIN32 ${P_SOURCES} ${CMAKE_SOURCE_DIR}/cmake/asInvoker.rc)
    target_link_libraries(${name} PRIVATE ${P_LIBS})
    if(QEV_X86)
        target_link_options(${name} PRIVATE -Wl,--large-address-aware)
    endif()
endfunction()

# Every executable and DLL lands in one folder, so tests find them by name.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)

# qev_deliverable(TARGET [DEF file.def])
#   Marks a shipped binary for the deliverable checks; DEF names the exact
#   export list it must have.
function(qev_deliverable target)
    cmake_parse_arguments(D "" "DEF" "" ${ARGN})
    if(NOT D_DEF)
        set(D_DEF "-")
    endif()
    set_property(GLOBAL APPEND PROPERTY QEV_DELIVERABLES "$<TARGET_FILE:${target}>\t${D_DEF}")
endfunction()

# Called once at the end of the top-level list file.
function(qev_write_deliverable_list)
    get_property(entries GLOBAL PROPERTY QEV_DELIVERABLES)
    string(REPLACE ";" "\n" lines "${entries}")
    file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/deliverables.txt CONTENT "${lines}\n")
endfunction()
