set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(HELAN_TRIPLET x86_64-w64-mingw32)
# GoogleTest needs std::mutex, which only the posix thread model of MinGW has.
# The program itself is single-threaded; the model changes nothing it does.
set(HELAN_COMPILER_SUFFIX -posix)
include(${CMAKE_CURRENT_LIST_DIR}/toolchain-mingw-common.cmake)
