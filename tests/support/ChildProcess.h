#pragma once

#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace kelvora::test {

// Starts program with arguments (without its own name). In the child, before the exec,
// prepare() sets up its standard streams and limits and returns whether that worked; when
// not, the child ends with status 127. prepare may use only calls that are safe between
// fork and exec.
template <class Prepare>
pid_t StartProcess(const std::filesystem::path& program, const std::vector<std::string>& arguments, Prepare prepare)
{
    std::vector<std::string> words {program.string()};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    const pid_t child = ::fork();
    if (child < 0)
        throw std::system_error(errno, std::generic_category(), "fork");
    if (child == 0) {
        if (!prepare())
            _exit(127);
        ::execv(argv[0], argv.data());
        _exit(127);
    }
    return child;
}

// Waits for child to end: its exit status, or -1 when a signal ended it.
int WaitProcess(pid_t child);

// How many descriptors of process lead to file, as the system tells (0 once it has ended).
int OpensOf(pid_t process, const std::filesystem::path& file);

}  // namespace kelvora::test
