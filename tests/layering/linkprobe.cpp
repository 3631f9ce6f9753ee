// An empty program: linked with one library of ours, it needs every shared
// library that the library's link closure names (tests/CMakeLists.txt).
int main()
{
    return 0;
}
