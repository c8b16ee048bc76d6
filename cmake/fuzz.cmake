# libFuzzer targets of the portable code (preset "fuzz", clang): each one
# links the sources it checks, built with the fuzzer's coverage and the
# address and undefined-behaviour sanitizers, which end the run at the first
# fault. tests/fuzz/run.sh runs one for a bounded time.
set(HELAN_FUZZ_FLAGS -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined)
add_compile_options(${HELAN_FUZZ_FLAGS} -g)
add_link_options(${HELAN_FUZZ_FLAGS})

# helan_fuzz_target(NAME SOURCES...): tests/fuzz/NAME_fuzz.cpp with the
# sources it checks, and its bounded run (ctest fuzz.NAME).
function(helan_fuzz_target name)
    add_executable(fuzz_${name} tests/fuzz/${name}_fuzz.cpp ${ARGN})
    add_test(NAME fuzz.${name}
             COMMAND bash ${CMAKE_SOURCE_DIR}/tests/fuzz/run.sh $<TARGET_FILE:fuzz_${name}>
                     ${CMAKE_SOURCE_DIR}/tests/fuzz/corpus/${name} ${CMAKE_BINARY_DIR})
    # The run bounds itself (HELAN_FUZZ_SECONDS); ctest must not cut a long one short.
    set_tests_properties(fuzz.${name} PROPERTIES TIMEOUT 86400)
endfunction()

helan_fuzz_target(text text/text.cpp text/utf8.cpp)
helan_fuzz_target(browser_command setup/browser_command.cpp text/text.cpp)
helan_fuzz_target(folder_rules setup/folder_rules.cpp product/paths.cpp text/text.cpp)
helan_fuzz_target(safety_rules win/message_text.cpp win/file_names.cpp product/paths.cpp ui/placement.cpp text/text.cpp)
helan_fuzz_target(install_record listing/install_record.cpp product/paths.cpp text/text.cpp)
