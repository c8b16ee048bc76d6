set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)
set(HELAN_TRIPLET i686-w64-mingw32)
# GoogleTest needs std::mutex, which only the posix thread model of MinGW has;
# the x86 build's tests run too, and both builds share one model. The
# program file links none of the model's library (app/lean_runtime.cpp):
# its few threads are CreateThread's.
set(HELAN_COMPILER_SUFFIX -posix)
include(${CMAKE_CURRENT_LIST_DIR}/toolchain-mingw-common.cmake)
