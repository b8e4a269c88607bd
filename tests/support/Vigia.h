#pragma once
// A watchdog over a part of a test that could run without end (a layout, a
// paste, a print): when the part has not finished within the time given,
// the test program says which and ends failed at once, instead of running
// until CTest gives up on it. It bounds a hang, not a speed: the time given
// is many times what the part takes.
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

class Vigia {
public:
    Vigia(std::string oQue, std::chrono::seconds prazo)
        : m_thread([this, oQue = std::move(oQue), prazo] {
              std::unique_lock<std::mutex> l(m_m);
              if (!m_cv.wait_for(l, prazo, [this] { return m_fim; })) {
                  std::fprintf(stderr, "\nFALHOU: \"%s\" não terminou em %lld s (sem fim?)\n", oQue.c_str(),
                               static_cast<long long>(prazo.count()));
                  std::fflush(stderr);
                  std::_Exit(1);
              }
          })
    {}
    ~Vigia()
    {
        {
            std::lock_guard<std::mutex> l(m_m);
            m_fim = true;
        }
        m_cv.notify_one();
        m_thread.join();
    }
    Vigia(const Vigia&) = delete;
    Vigia& operator=(const Vigia&) = delete;

private:
    std::mutex m_m;
    std::condition_variable m_cv;
    bool m_fim = false;
    std::thread m_thread;
};
