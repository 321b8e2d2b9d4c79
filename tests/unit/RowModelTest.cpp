// The rows as data: ids that stay with their rows, statuses with their
// looks, what each cell shows, and a conversion's percentage.
#include "mainwin/RowModel.h"

#include <gtest/gtest.h>

// Append hands back an id that stays with its row while the row's index moves.
TEST(RowModel, IdsStayWithTheirRowsAcrossDeletions)
{
    RowModel rows;
    const long a = rows.Append("/m/a.avi", "1.0 KB");
    const long b = rows.Append("/m/b.avi", "2.0 KB");
    const long c = rows.Append("/m/c.avi", "3.0 KB");
    ASSERT_EQ(3u, rows.Count());
    EXPECT_NE(a, b);
    EXPECT_NE(b, c);

    // Removing index 0 shifts the others down by one: b moves from 1 to 0 and c from 2 to 1. IdAt
    // reads the id back from the new index.
    ASSERT_TRUE(rows.RemoveAt(0));
    EXPECT_EQ(nullptr, rows.Find(a));
    EXPECT_EQ(-1, rows.IndexOf(a));
    EXPECT_EQ(0, rows.IndexOf(b));
    EXPECT_EQ(1, rows.IndexOf(c));
    EXPECT_EQ("/m/c.avi", rows.Find(c)->path);
    EXPECT_EQ(c, rows.IdAt(1));

    // A report for a deleted row changes nothing.
    EXPECT_FALSE(rows.SetType(a, "avi"));
    // Updates by id return false once the id's row is gone, and they leave the other rows alone.
    EXPECT_FALSE(rows.SetStatus(a, RowStatus::Finished));
    // After the removal Count is 2, so index 2 is one past the end. Both it and -1 are rejected
    // without a change.
    EXPECT_FALSE(rows.RemoveAt(2));
    EXPECT_FALSE(rows.RemoveAt(-1));
    EXPECT_EQ(nullptr, rows.At(2));
    // An index out of range gives -1 from IdAt, as it gives nullptr from At.
    EXPECT_EQ(-1, rows.IdAt(-1));

    // A new row never takes an id that was given before.
    const long d = rows.Append("/m/d.avi", "4.0 KB");
    EXPECT_TRUE(d != a && d != b && d != c);
    // Clear drops every row. An id handed out before the clear no longer finds anything.
    rows.Clear();
    EXPECT_EQ(0u, rows.Count());
    EXPECT_EQ(nullptr, rows.Find(d));
}

TEST(RowModel, EachStatusCarriesItsWordPictureAndColour)
{
    const struct
    {
        RowStatus status;
        const char* word;
        int picture; // after a fresh row goes straight to the status
        RowTint tint;
    } cases[] = {
        {RowStatus::Probing, "", PICTURE_NONE, RowTint::Default},
        {RowStatus::Ready, "ready", PICTURE_NONE, RowTint::Grey},
        {RowStatus::Error, "error", PICTURE_ERROR, RowTint::Red},
        {RowStatus::Converting, "converting", PICTURE_NONE, RowTint::Default},
        {RowStatus::Finished, "finished", PICTURE_OK, RowTint::Grey},
        {RowStatus::Failed, "failed", PICTURE_ERROR, RowTint::Red},
        {RowStatus::Cancelled, "cancelled", PICTURE_ERROR, RowTint::Red},
    };
    for (const auto& c : cases)
    {
        RowModel rows;
        const long id = rows.Append("/m/a.avi", "1.0 KB");
        // SetStatus reports a change for every status in the table, Probing included, when the row
        // is fresh.
        ASSERT_TRUE(rows.SetStatus(id, c.status));
        const FileRow& row = *rows.Find(id);
        // Probing shows no word, while every other status shows its own lower-case word.
        EXPECT_EQ(c.word, CellText(row, COL_STATUS)) << c.word;
        EXPECT_EQ(c.picture, row.picture) << c.word;
        EXPECT_EQ(c.tint, row.tint) << c.word;
    }
}

TEST(RowModel, AConversionAgainKeepsTheOldLookUntilItEnds)
{
    RowModel rows;
    const long id = rows.Append("/m/a.avi", "1.0 KB");
    rows.SetType(id, "avi");
    rows.SetStatus(id, RowStatus::Finished);
    RunFailure failure;
    failure.reason = "disk full";
    // The row is Finished, typed and failed before the new try starts.
    rows.SetFailure(id, failure);

    rows.SetStatus(id, RowStatus::Converting);
    const FileRow& row = *rows.Find(id);
    EXPECT_EQ(PICTURE_OK, row.picture) << "the picture stays while converting";
    EXPECT_EQ(RowTint::Grey, row.tint);
    EXPECT_FALSE(row.failed) << "a new try forgets the old failure";
    // A percent of -1 means no percentage is known, so the status cell shows the bare word.
    EXPECT_EQ(-1, row.percent);
}

TEST(RowModel, CellsShowTheRecord)
{
    RowModel rows;
    const long id = rows.Append("/m/clip one.avi", "1.5 KB");
    const FileRow& row = *rows.Find(id);
    EXPECT_EQ("/m/clip one.avi", CellText(row, COL_NAME));
    EXPECT_EQ("1.5 KB", CellText(row, COL_SIZE));
    EXPECT_EQ("", CellText(row, COL_TYPE));
    EXPECT_EQ("", CellText(row, COL_DURATION)) << "no duration before the probe";
    EXPECT_EQ("", CellText(row, COL_PICTURE));

    rows.SetType(id, "avi");
    // 3725.9 s is 3600 + 120 + 5.9, which gives "1h 2m 5s". The text drops the fraction, but
    // seconds keeps it.
    rows.SetDuration(id, 3725.9);
    EXPECT_EQ("avi", CellText(row, COL_TYPE));
    EXPECT_EQ("1h 2m 5s", CellText(row, COL_DURATION));
    EXPECT_DOUBLE_EQ(3725.9, row.seconds) << "the fraction is kept for the conversion";
    // No SetStatus call was made: once the type and duration are set, the status cell reads
    // "ready".
    EXPECT_EQ("ready", CellText(row, COL_STATUS));

    // An error shows its text in place of the path, which the row keeps.
    rows.SetError(id, "Cannot convert (file doesn't exist).", true, true);
    EXPECT_EQ("Cannot convert (file doesn't exist).", CellText(row, COL_NAME));
    EXPECT_EQ("/m/clip one.avi", row.path);
    EXPECT_EQ("   ----   ", CellText(row, COL_TYPE));
    EXPECT_EQ("   ----", CellText(row, COL_DURATION));
    EXPECT_EQ("error", CellText(row, COL_STATUS));
}

TEST(RowModel, AnUnnamableFileStartsWithTheErrorPicture)
{
    RowModel rows;
    // An empty path gives the error picture at Append, while a named file starts with none.
    EXPECT_EQ(PICTURE_ERROR, rows.Find(rows.Append("", "unavailable"))->picture);
    EXPECT_EQ(PICTURE_NONE, rows.Find(rows.Append("/m/a.avi", "1 B"))->picture);
}

TEST(RowModel, AConvertingRowShowsItsPercentage)
{
    RowModel rows;
    const long id = rows.Append("/m/a.avi", "1.0 KB");
    rows.SetType(id, "avi");
    rows.Find(id)->spanSec = 40;
    // The row is still in its ready state, so a time report changes nothing.
    EXPECT_FALSE(rows.SetConversionTime(id, 10)) << "only a converting row has a percentage";

    rows.SetStatus(id, RowStatus::Converting);
    const FileRow& row = *rows.Find(id);
    EXPECT_EQ("converting", CellText(row, COL_STATUS)) << "no number before FFmpeg tells one";
    // 17.3 of a 40 s span is 43.25 %, shown as 43 %.
    EXPECT_TRUE(rows.SetConversionTime(id, 17.3f));
    EXPECT_EQ("converting 43%", CellText(row, COL_STATUS));
    // 17.5 / 40 is 43.75 %, which is still 43 after the fraction is dropped. Because the shown
    // number does not move, the call returns false.
    EXPECT_FALSE(rows.SetConversionTime(id, 17.5f)) << "the same percentage is no change";
    // 400 / 40 would be 1000 %, which is held at 99 while the row is converting.
    EXPECT_TRUE(rows.SetConversionTime(id, 400));
    EXPECT_EQ("converting 99%", CellText(row, COL_STATUS)) << "100 only once it is finished";

    rows.SetStatus(id, RowStatus::Finished);
    EXPECT_EQ("finished", CellText(row, COL_STATUS));

    // Without a known length there is nothing to count against.
    rows.Find(id)->spanSec = 0;
    rows.SetStatus(id, RowStatus::Converting);
    // With spanSec 0 there is no percentage to work out, so the report returns false and the cell
    // stays plain.
    EXPECT_FALSE(rows.SetConversionTime(id, 5));
    EXPECT_EQ("converting", CellText(row, COL_STATUS));
}
