#pragma once
// Notes in the file named by VENDARO_TEST_MARKER that a library's code ran.
#include <cstdio>
#include <cstdlib>

inline int NoteThatCodeRan(const char* who)
{
    if (const char* path = std::getenv("VENDARO_TEST_MARKER")) {
        if (FILE* f = std::fopen(path, "a")) {
            std::fprintf(f, "%s\n", who);
            std::fclose(f);
        }
    }
    return 0;
}
