/*
 * Keeps players, games and submission attempts through fixed SQL statements run on a small pool of
 * connections. A query method gives its work as a lambda to Do, which leases a connection, runs
 * the lambda and may run it a second time if the connection had gone stale. Run turns failures
 * into exceptions, and they reach the caller except in Open, which reports them as text. Open must
 * succeed before the other calls, since it sets the address and brings the schema up to date.
 * mutex_ guards only the list of idle connections; a leased one belongs to a single call.
 */
#include "store.h"

#include <cstdlib>
#include <memory>

namespace scores {
namespace {

// Each migration, in order; the schema's version is how many have run.
const char* const kMigrations[] = {
    R"(CREATE TABLE players (
         id bigserial PRIMARY KEY,
         name text NOT NULL UNIQUE,
         token_hash bytea NOT NULL,
         address text NOT NULL,
         created timestamptz NOT NULL DEFAULT now());
       CREATE TABLE games (
         id bigserial PRIMARY KEY,
         digest bytea NOT NULL UNIQUE,
         player_id bigint NOT NULL REFERENCES players (id),
         day date NOT NULL,
         score integer NOT NULL,
         level integer NOT NULL,
         frames bigint NOT NULL,
         sent timestamptz NOT NULL DEFAULT now(),
         removed boolean NOT NULL DEFAULT false,
         recording bytea NOT NULL);
       CREATE INDEX games_by_day ON games (day, player_id) WHERE NOT removed;
       CREATE TABLE attempts (
         at timestamptz NOT NULL DEFAULT now(),
         address text NOT NULL,
         name text NOT NULL,
         new_name boolean NOT NULL);
       CREATE INDEX attempts_by_address ON attempts (address, at);
       CREATE INDEX attempts_by_name ON attempts (name, at);)",
};
// Held while the schema is brought up to date: two services starting at
// once migrate one after the other.
constexpr const char* kMigrationLock = "864201";

struct Clear {
  void operator()(PGresult* r) const { PQclear(r); }
};
using Result = std::unique_ptr<PGresult, Clear>;

// One statement, its values as parameters (text, or binary where marked);
// a lost connection is DatabaseDown, any other failure an error.
Result Run(PGconn* conn, const char* sql, const std::vector<std::string>& values,
           const std::vector<bool>& binary = {}, bool binaryResult = false) {
  // These pointers lead into `values` without copying, which is enough because PQexecParams
  // returns only when the statement is done.
  std::vector<const char*> params;
  std::vector<int> lengths, formats;
  for (size_t i = 0; i < values.size(); ++i) {
    params.push_back(values[i].data());
    lengths.push_back(static_cast<int>(values[i].size()));
    // Values past the end of `binary` are text, so {true} marks just the first. Text ends at its
    // first zero byte; binary goes by its length, which recordings need.
    formats.push_back(i < binary.size() && binary[i] ? 1 : 0);
  }
  Result r(PQexecParams(conn, sql, static_cast<int>(values.size()), nullptr, params.data(), lengths.data(),
                        formats.data(), binaryResult ? 1 : 0));
  // libpq gives a null result when it cannot make one, for instance out of memory; that counts as
  // a failure.
  const ExecStatusType status = r ? PQresultStatus(r.get()) : PGRES_FATAL_ERROR;
  if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return r;
  // Asked before the general error, because Do tries again only on DatabaseDown.
  if (PQstatus(conn) == CONNECTION_BAD) throw DatabaseDown(PQerrorMessage(conn));
  throw std::runtime_error(r ? PQresultErrorMessage(r.get()) : PQerrorMessage(conn));
}

// Built with the length from libpq, so zero bytes in binary data don't cut it short. An SQL null
// gives an empty string.
std::string Text(const Result& r, int row, int column) {
  return std::string(PQgetvalue(r.get(), row, column), static_cast<size_t>(PQgetlength(r.get(), row, column)));
}
// Works on text results only; a null reads as 0.
long long Number(const Result& r, int row, int column) { return std::atoll(PQgetvalue(r.get(), row, column)); }

}  // namespace

// A connection for one request, given back (or dropped when it broke).
class Store::Lease {
 public:
  // When Take throws, no Lease exists and its destructor doesn't run, so there is nothing to give
  // back.
  explicit Lease(Store& store) : store_(store), conn_(store.Take(fresh_)) {}
  ~Lease() { store_.Give(conn_); }
  PGconn* operator*() const { return conn_; }
  // Made for this request, not one that waited (which a restarted server
  // has broken without its knowing).
  bool Fresh() const { return fresh_; }

 private:
  Store& store_;
  // Must stay declared before conn_: members are initialised in this order, and Take writes its
  // answer here while conn_ is being set. Declared later, the default would overwrite that answer.
  bool fresh_ = false;
  PGconn* conn_;
};

// Connecting happens outside the lock, so a slow database doesn't block the threads that find an
// idle connection or give one back.
PGconn* Store::Take(bool& fresh) {
  PGconn* conn = nullptr;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!idle_.empty()) {
      conn = idle_.back();
      idle_.pop_back();
    }
  }
  fresh = false;
  // PQstatus tells what libpq last knew and doesn't ask the server, so a dead connection can pass
  // here; Do handles that when the first statement fails.
  if (conn != nullptr && PQstatus(conn) == CONNECTION_OK) return conn;
  if (conn != nullptr) PQfinish(conn);
  fresh = true;
  conn = PQconnectdb(url_.c_str());
  if (PQstatus(conn) != CONNECTION_OK) {
    // Copied first, since PQfinish frees the message with the connection.
    const std::string why = PQerrorMessage(conn);
    PQfinish(conn);
    throw DatabaseDown(why);
  }
  return conn;
}

// Each statement is one whole step (or, inserting, one that may be done
// twice): one that met a waiting connection broken is tried once more on a
// new one.
template <typename Body>
auto Store::Do(Body body) -> decltype(body(nullptr)) {
  // The body may run twice, so it should have no effects outside the database that mustn't be
  // repeated. The Lease is made outside the try: a failure to connect goes straight to the caller.
  for (int attempt = 0;; ++attempt) {
    Lease conn(*this);
    try {
      return body(*conn);
    } catch (const DatabaseDown&) {
      if (conn.Fresh() || attempt > 0) throw;
      // The others waited through the same: none is kept.
      std::lock_guard<std::mutex> lock(mutex_);
      // The broken connection isn't among these, as Take removed it from the list; its Lease
      // closes it. The lock ends with the catch block, before that Lease calls Give, which can
      // lock the same mutex.
      for (PGconn* idle : idle_) PQfinish(idle);
      idle_.clear();
    }
  }
}

// A connection still inside a transaction is closed rather than kept, or the next request would
// run its statements in that transaction.
void Store::Give(PGconn* conn) {
  if (PQstatus(conn) != CONNECTION_OK || PQtransactionStatus(conn) != PQTRANS_IDLE) {
    PQfinish(conn);
    return;
  }
  std::lock_guard<std::mutex> lock(mutex_);
  idle_.push_back(conn);
}

Store::~Store() {
  // Closes only the waiting connections, so every call must have returned before the Store goes.
  for (PGconn* conn : idle_) PQfinish(conn);
}

bool Store::Open(const std::string& url, std::string& why) {
  url_ = url;
  try {
    Lease conn(*this);
    // On success the connection goes into the pool, ready for the first request.
    return Migrate(*conn, why);
  } catch (const std::exception& e) {
    why = e.what();
    while (!why.empty() && (why.back() == '\n' || why.back() == ' ')) why.pop_back();
    return false;
  }
}

// The version is read only after the lock is held, so a service that waited sees what the other
// one did and skips it. The lock belongs to the session, not to a transaction, and so spans all
// the migrations.
bool Store::Migrate(PGconn* conn, std::string& why) {
  Run(conn, "SELECT pg_advisory_lock($1)", {kMigrationLock});
  struct Unlock {
    PGconn* conn;
    // Calls libpq directly because Run may throw, and an exception leaving a destructor would end
    // the process.
    ~Unlock() { PQclear(PQexecParams(conn, "SELECT pg_advisory_unlock($1)", 1, nullptr, &kMigrationLock, nullptr, nullptr, 0)); }
  } unlock{conn};
  Run(conn, "CREATE TABLE IF NOT EXISTS schema_version (version integer NOT NULL)", {});
  Result r = Run(conn, "SELECT version FROM schema_version", {});
  // A table just made has no row: version 0, nothing run yet.
  long long version = PQntuples(r.get()) > 0 ? Number(r, 0, 0) : 0;
  const long long known = static_cast<long long>(std::size(kMigrations));
  if (version > known) {
    why = "the database's schema is version " + std::to_string(version) + ", newer than this service's " +
          std::to_string(known);
    return false;
  }
  // `version` is also the index of the next migration: at 0 it runs kMigrations[0] and then
  // records 1.
  for (; version < known; ++version) {
    Run(conn, "BEGIN", {});
    try {
      // PQexec, unlike the PQexecParams in Run, accepts several statements in one string. It stops
      // at the first that fails and returns that error.
      Result applied(PQexec(conn, kMigrations[version]));
      if (PQresultStatus(applied.get()) != PGRES_COMMAND_OK) throw std::runtime_error(PQresultErrorMessage(applied.get()));
      // Replacing the row keeps the table at one row. It commits together with the migration, so
      // the recorded version can't differ from the schema.
      Run(conn, "DELETE FROM schema_version", {});
      Run(conn, "INSERT INTO schema_version VALUES ($1)", {std::to_string(version + 1)});
      Run(conn, "COMMIT", {});
    } catch (...) {
      // Has to come before the unlock: a failed transaction refuses further statements until it is
      // rolled back.
      PQclear(PQexec(conn, "ROLLBACK"));
      throw;
    }
  }
  return true;
}

// Gives true or throws; a database out of reach shows as DatabaseDown, not as false.
bool Store::Healthy() {
  return Do([&](PGconn* conn) -> bool {
    Run(conn, "SELECT 1", {});
    return true;
  });
}

Store::Counts Store::NoteAttempt(const std::string& address, const std::string& name, bool newName) {
  return Do([&](PGconn* conn) -> Counts {
    // All parts of one statement see the tables as they were at its start, so the counts leave out
    // the row inserted here: a first attempt gives 0, 0, 0. The insert runs although nothing reads
    // `noted`.
    Result r = Run(conn,
                   "WITH noted AS (INSERT INTO attempts (address, name, new_name) VALUES ($1, $2, $3)) "
                   "SELECT (SELECT count(*) FROM attempts WHERE address = $1 AND at > now() - interval '1 minute'), "
                   "(SELECT count(*) FROM attempts WHERE name = $2 AND at > now() - interval '1 minute'), "
                   "(SELECT count(*) FROM attempts WHERE address = $1 AND new_name AND at > now() - interval '1 hour')",
                   {address, name, newName ? "true" : "false"});
    // Now and then, what no limit looks at any more.
    if (std::rand() % 100 == 0) Run(conn, "DELETE FROM attempts WHERE at < now() - interval '2 hours'", {});
    return Counts{Number(r, 0, 0), Number(r, 0, 1), Number(r, 0, 2)};
  });
}

// The digest is taken over the raw bytes, just as InsertGame does, or the same recording wouldn't
// be found. Removed games are found too.
std::optional<GameRow> Store::GameOf(const std::string& recording) {
  return Do([&](PGconn* conn) -> std::optional<GameRow> {
    Result r = Run(conn,
                   "SELECT g.id, p.name, g.day::text, g.score, g.level, g.frames FROM games g "
                   "JOIN players p ON p.id = g.player_id WHERE g.digest = sha256($1::bytea)",
                   {recording}, {true});
    if (PQntuples(r.get()) == 0) return std::nullopt;
    return GameRow{Number(r, 0, 0), Text(r, 0, 1), Text(r, 0, 2), static_cast<int>(Number(r, 0, 3)),
                   static_cast<int>(Number(r, 0, 4)), Number(r, 0, 5)};
  });
}

std::optional<Player> Store::FindPlayer(const std::string& name, const std::string& token) {
  return Do([&](PGconn* conn) -> std::optional<Player> {
    Result r = Run(conn, "SELECT id, token_hash = sha256(convert_to($2, 'UTF8')) FROM players WHERE name = $1",
                   {name, token});
    // An unknown name gives nothing, while a known name with a wrong token gives a Player whose
    // tokenMatches is false. The caller can thus tell a free name from a taken one.
    if (PQntuples(r.get()) == 0) return std::nullopt;
    // A boolean arrives as the text "t" or "f".
    return Player{Number(r, 0, 0), Text(r, 0, 1) == "t"};
  });
}

namespace {

// Runs inside the caller's transaction if there is one.
std::optional<long long> InsertGame(PGconn* conn, long long player, const std::string& recording, const GameRow& g) {
  Result r = Run(conn,
                 "INSERT INTO games (digest, player_id, day, score, level, frames, recording) "
                 "VALUES (sha256($1::bytea), $2, $3::date, $4, $5, $6, $1::bytea) "
                 "ON CONFLICT (digest) DO NOTHING RETURNING id",
                 {recording, std::to_string(player), g.day, std::to_string(g.score), std::to_string(g.level),
                  std::to_string(g.frames)},
                 {true});
  // On a conflict no row comes back, which is how a duplicate is known. A removed game still holds
  // its digest, so its recording can't be entered again.
  if (PQntuples(r.get()) == 0) return std::nullopt;
  return Number(r, 0, 0);
}

}  // namespace

std::optional<long long> Store::AddGame(long long player, const std::string& recording, const GameRow& g) {
  // A single statement commits by itself. Should Do repeat it, the unique digest keeps a second
  // copy out.
  return Do([&](PGconn* conn) { return InsertGame(conn, player, recording, g); });
}

Store::Added Store::AddPlayerWithGame(const std::string& name, const std::string& token, const std::string& address,
                                      const std::string& recording, const GameRow& g) {
  return Do([&](PGconn* conn) -> Added {
    Run(conn, "BEGIN", {});
    // Undoes the transaction on the early returns and on exceptions alike. It runs before the
    // Lease gives the connection back, so Give finds it idle and can keep it.
    struct Rollback {
      PGconn* conn;
      bool done = false;
      ~Rollback() {
        if (!done) PQclear(PQexec(conn, "ROLLBACK"));
      }
    } rollback{conn};
    Result p = Run(conn,
                   "INSERT INTO players (name, token_hash, address) VALUES ($1, sha256(convert_to($2, 'UTF8')), $3) "
                   "ON CONFLICT (name) DO NOTHING RETURNING id",
                   {name, token, address});
    // If another transaction is just adding the same name, the insert waits for it to end before
    // deciding.
    if (PQntuples(p.get()) == 0) return Added{Added::kNameTaken};
    const long long player = Number(p, 0, 0);
    const std::optional<long long> game = InsertGame(conn, player, recording, g);
    // The player row inserted above goes with the rollback.
    if (!game) return Added{Added::kGameTaken};
    Run(conn, "COMMIT", {});
    // Set only once COMMIT has succeeded; if that throws, the rollback is still tried.
    rollback.done = true;
    return Added{Added::kAdded, player, *game};
  });
}

// One more than the number of players whose best that day is higher, so equals share a rank: bests
// of 900, 700, 700 and 500 rank 1, 2, 2 and 4. The player needs a game left on that day: without
// one the comparison is with null, nothing is counted and the answer is 1.
int Store::RankOf(const std::string& day, long long player) {
  return Do([&](PGconn* conn) -> int {
    Result r = Run(conn,
                   "WITH best AS (SELECT player_id, max(score) AS score FROM games "
                   "WHERE day = $1::date AND NOT removed GROUP BY player_id) "
                   "SELECT 1 + count(*) FROM best WHERE score > (SELECT score FROM best WHERE player_id = $2)",
                   {day, std::to_string(player)});
    return static_cast<int>(Number(r, 0, 0));
  });
}

// Each player appears once, with the highest score; between equal scores the game with fewer
// frames counts, then the lower id. So 500 in 2800 frames is shown before 500 in 3000. Ranks
// follow the same rule as RankOf and are worked out before the limit cuts the list; `n` counts all
// the player's games of the day that aren't removed.
std::vector<TableRow> Store::Table(const std::string& day) {
  return Do([&](PGconn* conn) -> std::vector<TableRow> {
    Result r = Run(conn,
                   "WITH best AS (SELECT DISTINCT ON (player_id) player_id, id, score, level, frames FROM games "
                   "  WHERE day = $1::date AND NOT removed ORDER BY player_id, score DESC, frames, id), "
                   "sent AS (SELECT player_id, count(*) AS n FROM games WHERE day = $1::date AND NOT removed "
                   "  GROUP BY player_id) "
                   "SELECT rank() OVER (ORDER BY b.score DESC), p.name, b.score, b.level, b.frames, s.n, b.id "
                   "FROM best b JOIN players p ON p.id = b.player_id JOIN sent s ON s.player_id = b.player_id "
                   "ORDER BY b.score DESC, p.name LIMIT 1000",
                   {day});
    std::vector<TableRow> rows;
    // Columns are read by position, so the SELECT list and TableRow's fields must keep the same
    // order.
    for (int i = 0; i < PQntuples(r.get()); ++i)
      rows.push_back(TableRow{static_cast<int>(Number(r, i, 0)), Text(r, i, 1), static_cast<int>(Number(r, i, 2)),
                              static_cast<int>(Number(r, i, 3)), Number(r, i, 4), Number(r, i, 5), Number(r, i, 6)});
    return rows;
  });
}

std::optional<std::string> Store::Recording(long long id) {
  return Do([&](PGconn* conn) -> std::optional<std::string> {
    // Asked for in binary, so the bytes arrive as stored; a text result would hold them in escaped
    // form.
    Result r = Run(conn, "SELECT recording FROM games WHERE id = $1 AND NOT removed", {std::to_string(id)}, {}, true);
    if (PQntuples(r.get()) == 0) return std::nullopt;
    return Text(r, 0, 0);
  });
}

// Checks the token and marks the games in one statement, so nothing can change between the two.
// The rows stay in the table, flagged.
std::optional<long long> Store::Remove(const std::string& name, const std::string& token) {
  return Do([&](PGconn* conn) -> std::optional<long long> {
    Result r = Run(conn,
                   "WITH p AS (SELECT id FROM players WHERE name = $1 AND token_hash = sha256(convert_to($2, 'UTF8'))), "
                   "off AS (UPDATE games SET removed = true WHERE player_id IN (SELECT id FROM p) AND NOT removed "
                   "  RETURNING 1) "
                   "SELECT (SELECT count(*) FROM p), (SELECT count(*) FROM off)",
                   {name, token});
    // No matching player: the name is unknown or the token wrong. A right token with nothing left
    // to remove gives 0 instead, so removing three games gives 3 and a repeat gives 0.
    if (Number(r, 0, 0) == 0) return std::nullopt;
    return Number(r, 0, 1);
  });
}

}  // namespace scores
