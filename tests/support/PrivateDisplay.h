// An X server of its own (Xvfb), for whatever must not meet the windows,
// pointer, keyboard or grabs of tests running meanwhile: a run of the real
// program, or a whole test process that pops up lists or sends synthetic
// input (see tests/CMakeLists.txt: fixtures named "...Grabbing").
#pragma once

#include <string>
#include <sys/types.h>

class PrivateDisplay
{
public:
    PrivateDisplay();
    ~PrivateDisplay();
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;

    // ":N", or empty when the server could not be started.
    const std::string& Name() const { return m_name; }
    pid_t Pid() const { return m_pid; }

private:
    pid_t m_pid = 0;
    std::string m_name;
};

// True in a test process that runs on a display of its own.
bool OnOwnDisplay();
