# Portable code and its fast unit tests, built with the host compiler.
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
include(GoogleTest)

add_executable(text_test tests/text_test.cpp)
target_link_libraries(text_test helan_text GTest::gtest_main)
gtest_discover_tests(text_test TEST_PREFIX native.)

add_executable(text_bench bench/text_bench.cpp)
target_link_libraries(text_bench helan_text benchmark::benchmark)
