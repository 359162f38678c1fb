// Standard output that is a non-blocking pipe, as node hands its programs:
// a write into the full pipe waits until the reader takes more, and every
// byte arrives in order.
#include "batch/Output.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

TEST(DescriptorOutput, WaitsForAFullNonBlockingPipe) {
    int ends[2] = {-1, -1};
    ASSERT_EQ(::pipe(ends), 0);
    ASSERT_EQ(::fcntl(ends[1], F_SETFL, ::fcntl(ends[1], F_GETFL) | O_NONBLOCK), 0);
    // Far more than a pipe holds (64 KB here), each byte telling its place.
    std::string data(1 << 20, '\0');
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<char>('a' + i % 26);
    std::string received;
    std::thread reader([&] {
        char buffer[4096];
        for (;;) {
            // Slower than the writer, so that the pipe fills again and again.
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            const ssize_t got = ::read(ends[0], buffer, sizeof buffer);
            if (got <= 0)
                return;
            received.append(buffer, static_cast<std::size_t>(got));
        }
    });
    DescriptorOutput out(ends[1], "standard output");
    const korvessa::Result<void> written = out.write(data);
    ::close(ends[1]);
    reader.join();
    ::close(ends[0]);
    EXPECT_TRUE(written.ok()) << (written.ok() ? "" : written.error());
    EXPECT_TRUE(received == data) << received.size() << " of " << data.size() << " bytes";
}

} // namespace
