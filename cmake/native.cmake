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
