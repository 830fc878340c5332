// The data folder of an installed program: seeding, upgrades of the program's own files, and
// the message for a folder without the shop's lists.
#include "platform/dialogs.h"
#include "shell/datafolder.h"
#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vendaro;
using test::ReadFile;
using test::WriteFile;

namespace {

// Two sibling folders under one temporary folder: pristine() holds what the program ships, data()
// is the folder the shop works in. The temporary folder and its contents go away with the object,
// so each test starts from nothing.
struct Folders {
    QTemporaryDir dir;
    QString pristine() const { return dir.path() + "/share/baza"; }
    QString data() const { return dir.path() + "/home/baza"; }
    // Shipping the same name again with other bytes plays a newer version of the program.
    // ASSERT_TRUE in a void helper leaves only the helper: the failure is recorded, but the
    // calling test goes on.
    void ship(const QString& rel, const QByteArray& bytes) const
    {
        ASSERT_TRUE(WriteFile(pristine() + '/' + rel, bytes));
    }
    // Writes past SeedDataFolder, which therefore has to notice the edit by itself at its next
    // call.
    void shopWrites(const QString& rel, const QByteArray& bytes) const
    {
        ASSERT_TRUE(WriteFile(data() + '/' + rel, bytes));
    }
    // ReadFile gives the text "<missing>" for a file that is not there, so a lost file cannot pass
    // for an empty one in a comparison.
    QByteArray inData(const QString& rel) const { return ReadFile(data() + '/' + rel); }
};

} // namespace

TEST(DataFolder, FirstSeedCopiesEverythingAndASecondChangesNothing)
{
    Folders f;
    f.ship("Data.vdb", "price");
    f.ship("print/zakaz.xls", "template 1");
    f.ship("macros/import/import_A.kvs", "script 1");
    // An empty folder is created in the data folder as well, but it is not counted in `added`:
    // three files and one folder are shipped, and the count is 3.
    QDir().mkpath(f.pristine() + "/temp");

    const SeedReport first = SeedDataFolder(f.pristine(), f.data());
    EXPECT_TRUE(first.failed.isEmpty());
    EXPECT_EQ(first.added.size(), 3);
    EXPECT_EQ(f.inData("Data.vdb"), "price");
    EXPECT_EQ(f.inData("print/zakaz.xls"), "template 1");
    EXPECT_TRUE(QFileInfo(f.data() + "/temp").isDir());

    // The shop works: its price list and its own scripts are its business.
    f.shopWrites("Data.vdb", "the shop's prices");
    const SeedReport second = SeedDataFolder(f.pristine(), f.data());
    // Data.vdb now differs from the shipped copy and still appears in none of the lists: the price
    // list is shop data, for which no newer copy is offered either.
    EXPECT_TRUE(second.added.isEmpty() && second.replaced.isEmpty() && second.offered.isEmpty());
    EXPECT_EQ(f.inData("Data.vdb"), "the shop's prices");
}

TEST(DataFolder, UpgradeReplacesUnchangedProgramFilesAndOffersChangedOnesBeside)
{
    Folders f;
    f.ship("book.xls", "empty book");
    f.ship("print/zakaz.xls", "template 1");
    f.ship("print/schet.xls", "invoice 1");
    f.ship("ris/delay.avi", "clip 1");
    // This first seeding leaves the record that lets the later call tell a file unchanged since it
    // was seeded from one the shop has edited. Without it zakaz.xls would count as the shop's too.
    SeedDataFolder(f.pristine(), f.data());

    // One file of each fate: book.xls is shop data and is kept silently, schet.xls is an edited
    // template and gets a .new file beside it, zakaz.xls is untouched and is replaced, new.xls is
    // simply added.
    f.shopWrites("book.xls", "a year of sales");
    f.shopWrites("print/schet.xls", "invoice with our logo");
    // The new version of the program ships new files of every kind.
    f.ship("book.xls", "empty book 2");
    f.ship("print/zakaz.xls", "template 2");
    f.ship("print/schet.xls", "invoice 2");
    f.ship("print/new.xls", "new template");

    const SeedReport r = SeedDataFolder(f.pristine(), f.data());
    EXPECT_TRUE(r.failed.isEmpty());
    // The lists are compared whole, so these three lines also prove that book.xls and the
    // unchanged ris/delay.avi are not reported anywhere.
    EXPECT_EQ(r.replaced, QStringList{"print/zakaz.xls"});
    EXPECT_EQ(r.offered, QStringList{"print/schet.xls"});
    EXPECT_EQ(r.added, QStringList{"print/new.xls"});

    EXPECT_EQ(f.inData("book.xls"), "a year of sales");
    EXPECT_EQ(f.inData("print/zakaz.xls"), "template 2");
    EXPECT_EQ(f.inData("print/schet.xls"), "invoice with our logo");
    EXPECT_EQ(f.inData("print/schet.xls.new"), "invoice 2");
    EXPECT_EQ(f.inData("ris/delay.avi"), "clip 1");

    // The same version started again offers nothing anew.
    const SeedReport again = SeedDataFolder(f.pristine(), f.data());
    // The shop's schet.xls still differs from the shipped one, yet it is not offered again: one
    // offer is made for a shipped version, not one at each start.
    EXPECT_TRUE(again.replaced.isEmpty() && again.offered.isEmpty() && again.added.isEmpty());
}

TEST(DataFolder, AProgramFileTheShopHadBeforeSeedingIsKept)
{
    // A folder filled by hand (copied from another machine) has no record of what was seeded:
    // its differing files count as the shop's.
    Folders f;
    f.ship("macros/import/import_A.kvs", "script 2");
    f.shopWrites("macros/import/import_A.kvs", "script edited by the shop");
    f.shopWrites("print/same.xls", "same");
    f.ship("print/same.xls", "same");

    // With no record, a differing file may be an old template or the shop's own work. It is taken
    // for the latter: left in place, with the shipped "script 2" put beside it as .new.
    const SeedReport r = SeedDataFolder(f.pristine(), f.data());
    EXPECT_EQ(r.offered, QStringList{"macros/import/import_A.kvs"});
    EXPECT_EQ(f.inData("macros/import/import_A.kvs"), "script edited by the shop");
    EXPECT_EQ(f.inData("macros/import/import_A.kvs.new"), "script 2");
    EXPECT_EQ(f.inData("print/same.xls"), "same");
    // Equal bytes need no decision, so a file that matches the shipped one causes no offer even
    // without a record.
    EXPECT_FALSE(QFileInfo::exists(f.data() + "/print/same.xls.new"));
}

TEST(DataFolder, AFolderWithoutTheListsIsNamedOnceAtStart)
{
    // `missing` is the exact part of the message that names the absent lists, joined with a comma
    // in the order Data, Sklad. An empty string means the folder is complete and no message may
    // appear.
    struct Case {
        bool price, sklad;
        QString missing;
    };
    const Case cases[] = {
        {false, false, "baza/Data.vdb, baza/Sklad.vdb"},
        {true, false, "baza/Sklad.vdb"},
        {false, true, "baza/Data.vdb"},
        {true, true, ""},
    };
    for (const Case& c : cases) {
        test::TempAppFolder folder(false);
        if (c.price) {
            // An empty file is enough, because the check asks whether the list is there and not
            // what is in it.
            ASSERT_TRUE(WriteFile(folder.file("baza/Data.vdb"), ""));
        }
        if (c.sklad) {
            ASSERT_TRUE(WriteFile(folder.file("baza/Sklad.vdb"), ""));
        }
        // Has to exist before CheckDataFolder runs, since it is what collects the message the
        // check shows.
        ScopedDialogResponder dialogs;
        EXPECT_EQ(CheckDataFolder(), c.missing.isEmpty());
        if (c.missing.isEmpty()) {
            EXPECT_TRUE(dialogs.calls().empty());
            continue;
        }
        // With both lists absent there is still one message naming the two, not one message for
        // each.
        ASSERT_EQ(dialogs.calls().size(), 1u) << c.missing.toStdString();
        const QString text = dialogs.calls()[0].text;
        EXPECT_TRUE(text.contains(folder.path())) << text.toStdString();
        EXPECT_TRUE(text.contains(c.missing)) << text.toStdString();
        EXPECT_TRUE(text.contains("VENDARO_HOME")) << text.toStdString();
    }
}

TEST(DataFolder, WhatTheShopRemovedStaysRemoved)
{
    Folders f;
    f.ship("macros/Kelvo/calc.kvs", "module 1");
    f.ship("print/schet.xls", "invoice 1");
    f.ship("klient.vdb", "no orders");
    SeedDataFolder(f.pristine(), f.data());
    // The three files cover a script, a template and a shop list, so the rule does not depend on
    // the kind of file.
    for (const char* rel : {"macros/Kelvo/calc.kvs", "print/schet.xls", "klient.vdb"})
        ASSERT_TRUE(QFile::remove(f.data() + '/' + rel));

    // The same version started again, and a new version of each.
    for (const QByteArray& version : {QByteArray("1"), QByteArray("2")}) {
        // Round "1" writes the very bytes that were seeded, which is a plain restart; round "2"
        // writes new ones, which is an upgrade. klient.vdb stays as first shipped in both.
        f.ship("macros/Kelvo/calc.kvs", "module " + version);
        f.ship("print/schet.xls", "invoice " + version);
        const SeedReport r = SeedDataFolder(f.pristine(), f.data());
        EXPECT_TRUE(r.added.isEmpty() && r.replaced.isEmpty() && r.offered.isEmpty()) << version.data();
        for (const char* rel : {"macros/Kelvo/calc.kvs", "print/schet.xls", "klient.vdb"}) {
            EXPECT_FALSE(QFileInfo::exists(f.data() + '/' + rel)) << rel;
            // A .new file beside a removed one would bring it back under another name, so that is
            // ruled out as well.
            EXPECT_FALSE(QFileInfo::exists(f.data() + '/' + rel + ".new")) << rel;
        }
    }
}

TEST(DataFolder, TheSampleLogoGoesOnlyIntoANewFolder)
{
    // A new shop gets the sample logo.
    Folders fresh;
    fresh.ship("Data.vdb", "price");
    fresh.ship("ris/logo.gif", "sample logo");
    EXPECT_TRUE(SeedDataFolder(fresh.pristine(), fresh.data()).added.contains("ris/logo.gif"));
    EXPECT_EQ(fresh.inData("ris/logo.gif"), "sample logo");

    // A folder seeded by a version without the logo, and one whose shop removed its logo, stay
    // without; so does a folder filled by hand that has the shop's lists.
    Folders older, removed, byHand;
    older.ship("Data.vdb", "price");
    // Seeded while no logo was shipped: the logo is new to this folder, but the folder itself is
    // not new.
    SeedDataFolder(older.pristine(), older.data());
    removed.ship("ris/logo.gif", "sample logo");
    SeedDataFolder(removed.pristine(), removed.data());
    ASSERT_TRUE(QFile::remove(removed.data() + "/ris/logo.gif"));
    // This folder has never been seeded. The price list alone marks it as a shop's folder already
    // in use.
    byHand.shopWrites("Data.vdb", "the shop's prices");
    // Pointers, because a Folders holds a QTemporaryDir and cannot be copied into the list.
    for (const Folders* f : {&older, &removed, &byHand}) {
        f->ship("ris/logo.gif", "sample logo 2");
        const SeedReport r = SeedDataFolder(f->pristine(), f->data());
        EXPECT_FALSE(r.added.contains("ris/logo.gif"));
        EXPECT_FALSE(QFileInfo::exists(f->data() + "/ris/logo.gif"));
    }

    // A logo the shop has is its own: an upgrade never touches it.
    fresh.shopWrites("ris/logo.gif", "our logo");
    fresh.ship("ris/logo.gif", "sample logo 2");
    SeedDataFolder(fresh.pristine(), fresh.data());
    EXPECT_EQ(fresh.inData("ris/logo.gif"), "our logo");
    // Unlike an edited print template, a changed logo does not even get the new version beside it.
    EXPECT_FALSE(QFileInfo::exists(fresh.data() + "/ris/logo.gif.new"));
}

TEST(DataFolder, AFolderNamedByVendaroHomeFollowsUpgradesOnlyWhenItWasSeeded)
{
    // Plays the installed program's share folder. It outlives both rounds of the loop, so each
    // round has to leave it as it found it.
    QTemporaryDir share;
    ASSERT_TRUE(WriteFile(share.path() + "/baza/print/zakaz.xls", "template 1"));
    for (const bool seeded : {false, true}) {
        test::TempAppFolder folder(false);
        // Both rounds have the shop's price list, so the only difference between them is whether
        // SeedDataFolder ran.
        ASSERT_TRUE(WriteFile(folder.file("baza/Data.vdb"), "the shop's prices"));
        if (seeded) {
            ASSERT_TRUE(SeedDataFolder(share.path() + "/baza", folder.file("baza")).failed.isEmpty());
        }
        ASSERT_TRUE(WriteFile(share.path() + "/baza/print/zakaz.xls", "template 2"));
        ASSERT_TRUE(WriteFile(share.path() + "/baza/print/schet.xls", "invoice"));
        // Only the share folder is passed in; the data folder is the one under VENDARO_HOME, here
        // the round's TempAppFolder.
        const SeedReport r = PrepareDataFolder(share.path());
        EXPECT_EQ(r.replaced, seeded ? QStringList{"print/zakaz.xls"} : QStringList{});
        EXPECT_EQ(ReadFile(folder.file("baza/print/zakaz.xls")), seeded ? "template 2" : "<missing>");
        EXPECT_EQ(QFileInfo::exists(folder.file("baza/print/schet.xls")), seeded);
        EXPECT_EQ(ReadFile(folder.file("baza/Data.vdb")), "the shop's prices");
        // Back to the first version for the next round. Were "template 2" left here, the seeded
        // round would copy it at once, and PrepareDataFolder would find nothing to replace.
        ASSERT_TRUE(WriteFile(share.path() + "/baza/print/zakaz.xls", "template 1"));
        QFile::remove(share.path() + "/baza/print/schet.xls");
    }
}
