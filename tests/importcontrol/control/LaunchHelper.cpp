// Stands in for a companion program in the launch tests: writes its arguments, one a
// line, into the file its first argument names, then runs for as many milliseconds as its
// second argument says.
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

int main(int argc, char** argv)
{
    if (argc < 3)
        return 2;
    {
        std::ofstream arguments(argv[1]);
        for (int at = 1; at < argc; ++at)
            arguments << argv[at] << '\n';
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(argv[2])));
    return 0;
}
