# Portable code and its fast unit tests, built with the host compiler.
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
include(GoogleTest)

add_library(helan_portable STATIC ${HELAN_PORTABLE_SOURCES})

add_executable(native_tests ${HELAN_NATIVE_TESTS})
target_link_libraries(native_tests helan_portable GTest::gtest_main)
gtest_discover_tests(native_tests TEST_PREFIX native.)

add_executable(text_bench bench/text_bench.cpp)
target_link_libraries(text_bench helan_portable benchmark::benchmark)

# The folders are layers: no include points up (and the check catches one).
add_test(NAME layers COMMAND ${CMAKE_SOURCE_DIR}/tests/check-layers.sh ${CMAKE_SOURCE_DIR})
add_test(NAME layers.self_test COMMAND ${CMAKE_SOURCE_DIR}/tests/check-layers.sh --self-test)

# The tests read the committed pictures.
target_compile_definitions(native_tests PRIVATE HELAN_SOURCE_DIR="${CMAKE_SOURCE_DIR}")

# The PNG decoder against thousands of damaged pictures, with the address and
# undefined-behaviour sanitizers watching every read and write. stb_image
# copies zero bytes from a null buffer for an empty first IDAT chunk: no
# memory is touched, so that one check is left out.
add_executable(decoder_fuzz_test tests/png_decoder_fuzz_test.cpp ui/png_decoder.cpp ui/resample.cpp)
target_compile_definitions(decoder_fuzz_test PRIVATE HELAN_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
target_compile_options(decoder_fuzz_test PRIVATE -fsanitize=address,undefined -fno-sanitize-recover=all
                       -fno-sanitize=nonnull-attribute)
target_link_options(decoder_fuzz_test PRIVATE -fsanitize=address,undefined)
target_link_libraries(decoder_fuzz_test GTest::gtest_main)
gtest_discover_tests(decoder_fuzz_test TEST_PREFIX native. DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
