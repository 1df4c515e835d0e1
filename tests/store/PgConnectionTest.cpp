// The PostgreSQL connection against a throwaway server: how database
// arguments are read, and that a failure names the server and its reason
// but never a password.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/fakes/TestHost.h"
#include "tests/store/PgTestServer.h"
#include "workstation/store/Database.h"
#include "workstation/store/PgConnection.h"
#include "workstation/store/StoreAddress.h"

namespace workstation {
namespace {

using harvestor::testing::RefusalOf;
using testing::PgTestServer;

struct AddressCase {
  std::string argument;
  StoreAddress::Engine engine;
  std::string display;
};

TEST(StoreAddressTest, ReadsFilesUrisAndKeywordStrings) {
  const std::vector<AddressCase> cases = {
      {"study.db", StoreAddress::Engine::SQLite, "study.db"},
      {"/data/postgres/study.db", StoreAddress::Engine::SQLite, "/data/postgres/study.db"},
      {"postgresql.db", StoreAddress::Engine::SQLite, "postgresql.db"},
      {"postgresql://lab@db.example.org:5433/studies", StoreAddress::Engine::PostgreSQL,
       "postgresql://lab@db.example.org:5433/studies"},
      {"postgres://db.example.org/studies", StoreAddress::Engine::PostgreSQL,
       "postgresql://db.example.org/studies"},
      {"postgres:host=/run/postgresql dbname=lab user=reader", StoreAddress::Engine::PostgreSQL,
       "postgresql://reader@/run/postgresql/lab"},
      {"postgres:service=lab", StoreAddress::Engine::PostgreSQL, "postgresql://?service=lab"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.argument);
    const StoreAddress a = parseStoreAddress(c.argument);
    EXPECT_EQ(a.engine, c.engine);
    EXPECT_EQ(a.display, c.display);
  }
}

TEST(StoreAddressTest, RefusesPasswordsWithoutRepeatingThem) {
  for (const std::string argument :
       {"postgresql://lab:Hunter2secret@db.example.org/studies",
        "postgres:host=db.example.org password=Hunter2secret dbname=studies",
        "postgresql://db.example.org/studies?password=Hunter2secret"}) {
    const std::string refused = RefusalOf<StoreError>([&] { parseStoreAddress(argument); });
    EXPECT_EQ(refused.find("Hunter2secret"), std::string::npos) << refused;
    EXPECT_NE(refused.find("PGPASSWORD"), std::string::npos) << argument;
  }
  EXPECT_THROW(parseStoreAddress("postgres:host='unterminated"), StoreError);
}

class PgConnectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!server().available()) GTEST_SKIP() << server().why();
  }
  static PgTestServer& server() { return PgTestServer::instance(); }
};

// A streamed query hands every row in order; a failure, the caller's or the
// server's, is raised only after the rest is read past, so the connection
// takes the next query.
TEST_F(PgConnectionTest, StreamsRowsAndStaysUsableAfterAFailure) {
  PgConnection c(parseStoreAddress("postgres:" + server().createDatabase("conn_stream")));
  const std::string rows = "SELECT n::integer, repeat('x', 100) FROM generate_series(1, 20000) n";
  struct Case {
    std::string sql;
    int throwAt;  // the row at which the caller throws; 0: never
    std::string error;
  };
  const std::vector<Case> cases = {
      {rows, 0, ""},
      {rows, 7000, "the caller's"},
      {"SELECT n::integer, (1 / (n - 15000))::text FROM generate_series(1, 20000) n", 0,
       "division by zero"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.sql);
    std::int64_t expected = 1;
    try {
      c.streamBinary(k.sql, {}, [&](const PgResult& r) {
        for (int row = 0; row < r.rows(); ++row, ++expected) {
          ASSERT_EQ(r.binaryInteger(row, 0), expected);
          if (expected == k.throwAt) throw StoreError("the caller's");
        }
      });
      EXPECT_EQ(k.error, "");
      EXPECT_EQ(expected, 20001);
    } catch (const StoreError& e) {
      EXPECT_NE(std::string(e.what()).find(k.error), std::string::npos) << e.what();
      EXPECT_FALSE(k.error.empty()) << e.what();
    }
    EXPECT_EQ(c.exec("SELECT 41 + 1").integer(0, 0), 42);
  }
}

TEST_F(PgConnectionTest, FailuresNameTheServerButNeverThePassword) {
  ASSERT_TRUE(
      server().adminSql("DROP ROLE IF EXISTS lab_reader; "
                        "CREATE ROLE lab_reader LOGIN PASSWORD 'right-Pass-1'"));
  struct Case {
    std::string conninfo;
    std::string password;
    std::string reason;
  };
  const std::vector<Case> cases = {
      {server().conninfo("lab_reader", "postgres"), "wrong-Pass-2",
       "password authentication failed"},
      {"host=/nonexistent/socket/folder port=5432 dbname=x user=lab_reader", "wrong-Pass-2",
       "No such file or directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.conninfo);
    setenv("PGPASSWORD", c.password.c_str(), 1);
    const std::string message = RefusalOf<StoreError>(
        [&] { PgConnection connection(parseStoreAddress("postgres:" + c.conninfo)); });
    unsetenv("PGPASSWORD");
    EXPECT_NE(message.find("postgresql://lab_reader@"), std::string::npos) << message;
    EXPECT_NE(message.find(c.reason), std::string::npos) << message;
    EXPECT_EQ(message.find(c.password), std::string::npos) << message;
  }
  setenv("PGPASSWORD", "right-Pass-1", 1);
  EXPECT_NO_THROW(
      PgConnection(parseStoreAddress("postgres:" + server().conninfo("lab_reader", "postgres"))));
  unsetenv("PGPASSWORD");
}

}  // namespace
}  // namespace workstation
