// Writes the compact-number tables as C++ constant data: the build runs it
// once and compiles its output into the foundation library. Doubles are
// written as hexadecimal literals, which carry every bit.
// Usage: compactnum_gen <output file>

#include "CompactNumBuild.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

void writeValue(std::FILE* f, double d)
{
    if (std::isinf(d))
        std::fputs(d > 0 ? "INF" : "-INF", f);
    else
        std::fprintf(f, "%a", d);
}

void writeValue(std::FILE* f, unsigned char n)
{
    std::fprintf(f, "%u", unsigned(n));
}

// The elements in row-major order, braced per dimension; a std::array
// takes two braces a level (its own and its inner C array's).
template <typename T>
void writeBraced(std::FILE* f, const T*& p, const std::vector<int>& dims, size_t nDim, bool bStdArray)
{
    std::fputs(bStdArray ? "{{" : "{", f);
    for (int i = 0; i < dims[nDim]; ++i) {
        if (i > 0)
            std::fputc(',', f);
        if (nDim + 1 < dims.size()) {
            std::fputc('\n', f);
            writeBraced(f, p, dims, nDim + 1, bStdArray);
        } else {
            if (i > 0 && i % 8 == 0)
                std::fputc('\n', f);
            writeValue(f, *p++);
        }
    }
    std::fputs(bStdArray ? "}}" : "}", f);
}

template <typename T>
void writeArray(std::FILE* f, const char* szDecl, const T* p, const std::vector<int>& dims, bool bStdArray = false)
{
    std::fprintf(f, "%s = ", szDecl);
    writeBraced(f, p, dims, 0, bStdArray);
    std::fputs(";\n\n", f);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output file>\n", argv[0]);
        return 2;
    }
    std::unique_ptr<CompactNumTables> pT(new CompactNumTables);
    const CompactNumTables& t = *pT;
    buildCompactNumTables(*pT);

    // Written beside and renamed, so that a failed run leaves no half file
    // that the build would take for done.
    const std::string sTmp = std::string(argv[1]) + ".tmp";
    std::FILE* f = std::fopen(sTmp.c_str(), "w");
    if (!f) {
        std::perror(sTmp.c_str());
        return 1;
    }
    std::fputs("// The compact-number tables, written by compactnum_gen at build time.\n"
               "#include \"CompactNum.h\"\n"
               "#include \"CompactNumData.h\"\n\n"
               "#include <limits>\n\n"
               "namespace {\n"
               "constexpr double INF = std::numeric_limits<double>::infinity();\n"
               "}\n\n",
               f);
    writeArray(f, "const double REAL16_MIN[4]", t.real16Min, {4});
    writeArray(f, "const double REAL16_MAX[4]", t.real16Max, {4});
    writeArray(f, "const double REAL16_VALUE[4][65536]", &t.real16Value[0][0], {4, 65536});
    writeArray(f, "const double REAL16_F[4]", t.real16F, {4});
    writeArray(f, "const double REAL8_VALUE[2][256]", &t.real8Value[0][0], {2, 256});
    writeArray(f, "const double REAL8_F[2]", t.real8F, {2});
    writeArray(f, "const unsigned char REAL8_OP1_VALUE[2][256]", &t.real8Op1[0][0], {2, 256});
    writeArray(f, "const unsigned char REAL8_OP2_VALUE[2][3][256][256]", &t.real8Op2[0][0][0][0], {2, 3, 256, 256});
    writeArray(f, "const std::array<std::array<double, 256>, 1> REALC8_VALUE", t.c8Value, {1, 256}, true);
    writeArray(f, "const std::array<std::array<double, 254>, 1> REALC8_SEP_VALUE", t.c8Sep, {1, 254}, true);
    writeArray(f, "const std::array<std::array<std::array<unsigned char, 256>, 1>, 1> REALC8_OP1_VALUE", t.c8Op1,
               {1, 1, 256}, true);
    writeArray(f,
               "const std::array<std::array<std::array<std::array<unsigned char, 256>, 256>, 3>, 1> "
               "REALC8_OP2_VALUE",
               &t.c8Op2[0][0][0], {1, 3, 256, 256}, true);
    writeArray(f, "const double compactnum::C8_SEP_PAD[255]", t.c8SepPad, {255});
    std::fprintf(f, "static_assert(compactnum::C8_KEY_COUNT == %d, \"the start codes were made for another key\");\n",
                 compactnum::C8_KEY_COUNT);
    writeArray(f, "const unsigned char compactnum::C8_START[compactnum::C8_KEY_COUNT]", t.c8Start,
               {compactnum::C8_KEY_COUNT});
    const bool bOk = std::ferror(f) == 0;
    if (std::fclose(f) != 0 || !bOk || std::rename(sTmp.c_str(), argv[1]) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
