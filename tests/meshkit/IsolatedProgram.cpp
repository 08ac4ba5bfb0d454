// Misbehaves as the request says, and otherwise answers with the request itself.

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "meshkit/platform/Isolation.h"

int main(int argc, char** argv) {
    Korva::MeshKit::Platform::ServeRequest(argc, argv, [](std::string_view request) {
        std::puts("noise");
        std::fflush(stdout);
        if (request == "abort") std::abort();
        if (request == "throw") throw 3;
        if (request == "interrupt") std::raise(SIGINT);
        for (volatile bool forever = request == "loop"; forever;) {
        }
        return std::string(request);
    });
}
