// The day's table from the desktop: a recording sent to the table in the
// player's settings (--submit, or S at the end of a day's game), and what
// the table made of it. Nothing of play waits on the network: a game sent
// from the game goes in a thread of its own once it is kept.
#include "table.h"

#include <cstdio>
#include <mutex>
#include <optional>
#include <thread>

#include <nlohmann/json.hpp>

#include "files.h"
#include "overlays/notice.h"
#include "platform/os/os.h"
#include "platform/platform.h"
#include "settings.h"

namespace sdl {
namespace {

constexpr long long kMaxRecording = 2 << 20;  // what a table takes
constexpr int kSeconds = 20;

struct Told {
  bool counted = false;
  std::string line;   // what to tell the player
  std::string token;  // a new name's, to keep
};

// The table's answer: counted with its rank, or refused with its reason.
Told Send(const Settings& s, const std::string& recording) {
  Told t;
  std::vector<std::string> headers{"X-Player: " + s.tableName};
  if (!s.tableToken.empty()) headers.push_back("X-Player-Token: " + s.tableToken);
  int status = 0;
  std::string answer, why;
  if (!os::HttpPost(s.tableServer + "/v1/games", headers, recording, kSeconds, status, answer, why)) {
    t.line = "cannot reach the table at " + s.tableServer + ": " + why + " (the game is kept; send it again later)";
    return t;
  }
  const nlohmann::json j = nlohmann::json::parse(answer, nullptr, false);
  const auto text = [&](const char* key) { return j.is_object() && j.contains(key) && j[key].is_string() ? j[key].get<std::string>() : ""; };
  const auto number = [&](const char* key) {
    return j.is_object() && j.contains(key) && j[key].is_number_integer() ? std::to_string(j[key].get<long long>()) : "?";
  };
  if (status == 201) {
    t.counted = true;
    t.token = text("token");
    t.line = "the table counted the day's game " + text("day") + ": score " + number("score") + ", rank " + number("rank");
  } else {
    const std::string error = text("error");
    t.line = "the table refused it (" + std::to_string(status) + "): " + (error.empty() ? "no reason given" : error);
  }
  return t;
}

// A new name's token is the player's key to it: kept with the settings.
void KeepToken(const Told& t) {
  if (t.token.empty() || PlayerSettings().tableToken == t.token) return;
  PlayerSettings().tableToken = t.token;
  KeepPlayerSettings("the table's token");
}

bool ReadRecording(const std::string& path, std::string& body, std::string& why) {
  FILE* file = os::OpenRegularFile(path.c_str(), why);
  if (file == nullptr) return false;
  body.assign(static_cast<size_t>(kMaxRecording) + 1, '\0');
  body.resize(std::fread(&body[0], 1, body.size(), file));
  std::fclose(file);
  if (static_cast<long long>(body.size()) > kMaxRecording) {
    why = "larger than a table takes (2 MB)";
    return false;
  }
  return true;
}

bool Configured() { return !PlayerSettings().tableServer.empty() && !PlayerSettings().tableName.empty(); }

// The day's game's sending, from the game.
bool sendAsked = false;
std::thread sender;
std::mutex newsMutex;
std::optional<Told> news;  // the sender's outcome, for the frame to show

}  // namespace

bool TableOffered() { return Configured(); }

void AskToSend() { sendAsked = Configured(); }

bool SendAsked() { return sendAsked; }

void SendWhenKept(const std::string& kept) {
  if (!std::exchange(sendAsked, false)) return;
  if (kept.empty()) {
    ShowNotice("This game is not kept, so it cannot be sent to the table");
    return;
  }
  if (sender.joinable()) sender.join();  // the one before, long done
  const Settings settings = PlayerSettings();
  sender = std::thread([settings, kept] {
    std::string body, why;
    Told t;
    if (!ReadRecording(kept, body, why)) t.line = "cannot send " + kept + ": " + why;
    else t = Send(settings, body);
    std::lock_guard<std::mutex> lock(newsMutex);
    news = t;
  });
}

void TableNews() {
  Told t;
  {
    std::lock_guard<std::mutex> lock(newsMutex);
    if (!news) return;
    t = *news;
    news.reset();
  }
  KeepToken(t);
  std::printf("%s\n", t.line.c_str());
  std::fflush(stdout);
  ShowNotice(t.line);
}

void FinishSending() {
  if (sender.joinable()) sender.join();
  TableNews();
}

}  // namespace sdl

using namespace sdl;

bool SubmitRecording(const char* path) {
  LoadPlayerSettings();
  if (!Configured()) {
    Say("no day's table to send to: set table_server and table_name in " + SettingsPath());
    return false;
  }
  std::string body, why;
  if (!ReadRecording(path, body, why)) {
    Say(std::string("cannot send ") + path + ": " + why);
    return false;
  }
  const Told t = Send(PlayerSettings(), body);
  KeepToken(t);
  if (!t.counted) {
    Say(t.line);
    return false;
  }
  std::printf("%s\n", t.line.c_str());
  return true;
}
