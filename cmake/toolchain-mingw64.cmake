set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(HELAN_TRIPLET x86_64-w64-mingw32)
# GoogleTest needs std::mutex, which only the posix thread model of MinGW has.
# The program file links none of the model's library (app/lean_runtime.cpp):
# its few threads are CreateThread's.
set(HELAN_COMPILER_SUFFIX -posix)
include(${CMAKE_CURRENT_LIST_DIR}/toolchain-mingw-common.cmake)
