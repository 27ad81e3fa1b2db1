#include "engine/analytics/FileAnalyticsClient.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine {

const char* ProgressionStatusName(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start: return "start";
        case ProgressionStatus::Complete: return "complete";
        case ProgressionStatus::Fail: return "fail";
    }
    return "start";
}

FileAnalyticsClient::FileAnalyticsClient(std::string path) : path_(std::move(path)) {
    if (path_.empty()) return;
    file_ = std::fopen(path_.c_str(), "ae");
    if (!file_) {
        Debug::LogWarning("Analytics events cannot be stored: " + path_ + " cannot be opened for appending");
        return;
    }
    writer_ = std::thread([this] { Run(); });
}

FileAnalyticsClient::~FileAnalyticsClient() {
    if (writer_.joinable()) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        wake_.notify_one();
        writer_.join();
    }
    if (file_) std::fclose(file_);
}

std::string FileAnalyticsClient::EventLine(const ProgressionEvent& event) {
    nlohmann::json j;
    j["event"] = "progression";
    j["status"] = ProgressionStatusName(event.status);
    j["progression01"] = event.progression01;
    if (!event.progression02.empty()) j["progression02"] = event.progression02;
    j["time"] = event.gameTime;
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void FileAnalyticsClient::Initialize(double gameTime) {
    if (initialized_) return;
    initialized_ = true;
    nlohmann::json j;
    j["event"] = "initialize";
    j["time"] = gameTime;
    Push(j.dump());
}

void FileAnalyticsClient::Send(const ProgressionEvent& event) { Push(EventLine(event)); }

void FileAnalyticsClient::Push(std::string line) {
    if (!writer_.joinable()) return;
    line.push_back('\n');
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.push_back(std::move(line));
    }
    wake_.notify_one();
}

void FileAnalyticsClient::Flush() {
    if (!writer_.joinable()) return;
    std::unique_lock<std::mutex> lock(mutex_);
    drained_.wait(lock, [this] { return queue_.empty() && !writing_; });
}

void FileAnalyticsClient::Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
        while (!queue_.empty()) {
            std::string line = std::move(queue_.front());
            queue_.pop_front();
            writing_ = true;
            lock.unlock();
            std::fwrite(line.data(), 1, line.size(), file_);
            std::fflush(file_);
            lock.lock();
            writing_ = false;
        }
        drained_.notify_all();
        if (stop_) return;
    }
}

}  // namespace engine
