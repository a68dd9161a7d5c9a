// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tessaro developers
// The game's statement texts as a PostgreSQL server takes them.
#include "store/pgdialect.h"

#include <gtest/gtest.h>

#include "store/serverplace.h"
#include "store/storeerror.h"

namespace tessaro::store {
namespace {

TEST(ServerDialect, theGamesTextsAreAdaptedInOnePlace) {
    EXPECT_EQ(toServerDialect("SELECT * FROM PLIO WHERE PNPLPD = ?1"),
              "SELECT * FROM PLIO WHERE PNPLPD = $1");
    EXPECT_EQ(toServerDialect("UPDATE PLIO SET PORD = ?1, PHRD = ?12 WHERE PNPLPD = ?2"),
              "UPDATE PLIO SET PORD = $1, PHRD = $12 WHERE PNPLPD = $2");
    // Quoted texts and names keep their question marks and words.
    EXPECT_EQ(toServerDialect("SELECT '?1 rowid', \"rowid?2\" FROM T WHERE a = ?3"),
              "SELECT '?1 rowid', \"rowid?2\" FROM T WHERE a = $3");
    // PLED's order, and its columns without the one that keeps it.
    EXPECT_EQ(toServerDialect("SELECT * FROM PLED ORDER BY rowid"),
              "SELECT ENPLPD, ETIME, EAQ, EOQ, EOC, ET, ETT, EINV, EOBL, EHR, EQR, EPR, EOR, EOFR "
              "FROM PLED ORDER BY ESEQ");
    EXPECT_EQ(toServerDialect("select * from pled"),
              "select ENPLPD, ETIME, EAQ, EOQ, EOC, ET, ETT, EINV, EOBL, EHR, EQR, EPR, EOR, EOFR "
              "from pled");
    EXPECT_EQ(toServerDialect("SELECT ROWID FROM PLED"), "SELECT ESEQ FROM PLED");
    EXPECT_EQ(toServerDialect("SELECT rowids FROM x"), "SELECT rowids FROM x");
    EXPECT_EQ(toServerDialect("SELECT * FROM PLEDGE"), "SELECT * FROM PLEDGE");
    // A bare BEGIN reads one state, as it does in a file.
    EXPECT_EQ(toServerDialect(" begin "), "BEGIN ISOLATION LEVEL REPEATABLE READ");
    EXPECT_EQ(toServerDialect("COMMIT"), "COMMIT");
    EXPECT_EQ(toServerDialect("delete from PLED"), "delete from PLED");
}

TEST(ServerPlace, theGamesConnectionStringKeepsTheAddressWhole) {
    const std::string uri = "postgresql://lab-server:5433/class7?sslmode=verify-full;x=1";
    const auto cs = connectionStringForServer(uri, "team3");
    EXPECT_TRUE(isServerConnectionString(cs));
    const auto place = serverPlace(cs);
    ASSERT_TRUE(place);
    EXPECT_EQ(place->address, uri);
    EXPECT_EQ(place->schema, "team3");
    EXPECT_EQ(serverPlace(connectionStringForServer("host=a dbname=b"))->schema, "");
    EXPECT_FALSE(serverPlace("Provider = Microsoft.jet.OLEDB.4.0; Data Source =/x/TESSARO_DB.mdb"));
}

TEST(ServerPlace, aPasswordInTheAddressIsRefusedWithoutRepeatingIt) {
    for (const char* address : {"postgresql://team1:s3cret@host/class", "host=h password=s3cret",
                                "postgresql://host/class?password=s3cret"}) {
        try {
            checkServerAddress(address);
            ADD_FAILURE() << address;
        } catch (const StoreError& e) {
            EXPECT_EQ(e.cause(), StoreCause::PasswordInAddress) << address;
            EXPECT_EQ(std::string(e.what()).find("s3cret"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("~/.pgpass"), std::string::npos) << e.what();
        }
    }
    EXPECT_NO_THROW(checkServerAddress("postgresql://team1@host/class?sslmode=verify-full"));
    EXPECT_NO_THROW(checkServerAddress("host=h dbname=c user=team1 passfile=/x/pgpass"));
    try {
        checkServerAddress("host=h port");
        ADD_FAILURE();
    } catch (const StoreError& e) {
        EXPECT_EQ(e.cause(), StoreCause::BadAddress);
    }
}

}  // namespace
}  // namespace tessaro::store
