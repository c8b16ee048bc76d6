# Writes a file's bytes as a C++ array definition, at build time.
#   cmake -DINPUT=<file> -DOUTPUT=<.cpp> -DHEADER=<include> -DNAME=<array>
#         -DSIZE=<bytes> -P embed_file.cmake
# The header declares `extern const unsigned char NAME[...]`; the generated
# file fails to compile if the file's size ever differs from SIZE.
file(SIZE "${INPUT}" size)
if(NOT size EQUAL SIZE)
    message(FATAL_ERROR "${INPUT} is ${size} bytes; the program expects ${SIZE}")
endif()
file(READ "${INPUT}" hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x..,){16})" "\\1\n" bytes "${bytes}")
file(WRITE "${OUTPUT}.tmp"
    "// Generated from ${INPUT} by cmake/embed_file.cmake. Do not edit.\n"
    "#include \"${HEADER}\"\n\n"
    "const unsigned char ${NAME}[] = {\n${bytes}\n};\n"
    "static_assert(sizeof ${NAME} == ${size}, \"embedded size\");\n")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
