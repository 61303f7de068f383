// The floor of a process that writes pictures: a minimal C++ program linked with libpng
// (and the C++ runtime), which starts, touches both and ends.
#include <png.h>

#include <iostream>
#include <string>

int main()
{
    std::cout << std::string("libpng ") + png_get_libpng_ver(nullptr) << '\n';
    return 0;
}
