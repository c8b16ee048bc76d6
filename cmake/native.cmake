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
