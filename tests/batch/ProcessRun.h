// Running korvessa-batch.exe as a Windows user would, for the Windows tests:
// a command line, standard input from a file, a text or nothing, and what it
// wrote to standard output and standard error with its exit status. Windows
// builds only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>
#include <windows.h>

struct ProcessOutcome {
    unsigned long status = 0;
    std::string out;
    std::string err;
};

// The arguments as one command line, each quoted as the C runtime reads it
// back.
inline std::wstring commandLine(const std::vector<std::wstring>& args) {
    std::wstring line;
    for (const std::wstring& arg : args) {
        if (!line.empty())
            line += L' ';
        line += L'"';
        std::size_t backslashes = 0;
        for (const wchar_t c : arg) {
            if (c == L'\\') {
                ++backslashes;
                continue;
            }
            line.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
            backslashes = 0;
            line += c;
        }
        line.append(2 * backslashes, L'\\');
        line += L'"';
    }
    return line;
}

// Reads all a pipe gives until its writer has closed it.
inline void readAll(HANDLE pipe, std::string& text) {
    char buffer[65536];
    DWORD got = 0;
    while (::ReadFile(pipe, buffer, sizeof buffer, &got, nullptr) && got > 0)
        text.append(buffer, got);
}

struct StandardInput {
    const std::filesystem::path* file = nullptr;       // read from this file
    const std::string* text = nullptr;                 // or written into a pipe
    bool noOutput = false;                             // started without standard output
    const std::filesystem::path* outputFile = nullptr; // or appending to this file
};

// A running program: standard output and standard error are read as it
// writes them; finish() waits for its end.
class RunningProcess {
public:
    RunningProcess(const std::vector<std::wstring>& args, StandardInput input = {}) {
        SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
        HANDLE outRead = nullptr, outWrite = nullptr, errRead = nullptr, errWrite = nullptr;
        HANDLE inRead = INVALID_HANDLE_VALUE, inWrite = nullptr;
        ::CreatePipe(&outRead, &outWrite, &inherited, 0);
        ::CreatePipe(&errRead, &errWrite, &inherited, 0);
        ::SetHandleInformation(outRead, HANDLE_FLAG_INHERIT, 0);
        ::SetHandleInformation(errRead, HANDLE_FLAG_INHERIT, 0);
        if (input.file) {
            inRead = ::CreateFileW(input.file->c_str(), GENERIC_READ, FILE_SHARE_READ, &inherited,
                                   OPEN_EXISTING, 0, nullptr);
        } else if (input.text) {
            ::CreatePipe(&inRead, &inWrite, &inherited, 0);
            ::SetHandleInformation(inWrite, HANDLE_FLAG_INHERIT, 0);
        }
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = inRead;
        HANDLE outFile = INVALID_HANDLE_VALUE;
        if (input.outputFile)
            outFile = ::CreateFileW(input.outputFile->c_str(), FILE_APPEND_DATA,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited, OPEN_EXISTING,
                                    0, nullptr);
        startup.hStdOutput = input.noOutput ? nullptr : input.outputFile ? outFile : outWrite;
        startup.hStdError = errWrite;
        std::wstring line = commandLine(args);
        m_started = ::CreateProcessW(args.front().c_str(), line.data(), nullptr, nullptr, TRUE, 0,
                                     nullptr, nullptr, &startup, &m_process);
        ::CloseHandle(outWrite);
        ::CloseHandle(errWrite);
        if (outFile != INVALID_HANDLE_VALUE)
            ::CloseHandle(outFile);
        if (inRead != INVALID_HANDLE_VALUE)
            ::CloseHandle(inRead);
        m_outReader = std::thread(readAll, outRead, std::ref(m_outcome.out));
        m_errReader = std::thread(readAll, errRead, std::ref(m_outcome.err));
        m_outPipe = outRead;
        m_errPipe = errRead;
        if (inWrite) {
            m_inWriter = std::thread([inWrite, text = *input.text] {
                DWORD written = 0;
                ::WriteFile(inWrite, text.data(), static_cast<DWORD>(text.size()), &written,
                            nullptr);
                ::CloseHandle(inWrite);
            });
        }
    }
    ~RunningProcess() { finish(); }
    RunningProcess(const RunningProcess&) = delete;
    RunningProcess& operator=(const RunningProcess&) = delete;

    bool started() const { return m_started; }
    DWORD id() const { return m_process.dwProcessId; }

    const ProcessOutcome& finish() {
        if (m_started && !m_finished) {
            ::WaitForSingleObject(m_process.hProcess, INFINITE);
            ::GetExitCodeProcess(m_process.hProcess, &m_outcome.status);
            ::CloseHandle(m_process.hProcess);
            ::CloseHandle(m_process.hThread);
        }
        if (!m_finished) {
            m_outReader.join();
            m_errReader.join();
            if (m_inWriter.joinable())
                m_inWriter.join();
            ::CloseHandle(m_outPipe);
            ::CloseHandle(m_errPipe);
        }
        m_finished = true;
        return m_outcome;
    }

private:
    PROCESS_INFORMATION m_process{};
    bool m_started = false;
    bool m_finished = false;
    ProcessOutcome m_outcome;
    HANDLE m_outPipe = nullptr;
    HANDLE m_errPipe = nullptr;
    std::thread m_outReader;
    std::thread m_errReader;
    std::thread m_inWriter;
};

// Runs the program to its end.
inline ProcessOutcome runProcess(const std::vector<std::wstring>& args, StandardInput input = {}) {
    RunningProcess process(args, input);
    return process.finish();
}
