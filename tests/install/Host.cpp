#include <kvutil/text.h>

int main() {
    return Korva::StringFrom(strtod2("2.50", nullptr)) == L"2.5" ? 0 : 1;
}
