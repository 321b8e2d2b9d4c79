// The file list as its users meet it: read cell by cell through the toolkit's
// accessible object, as a screen reader does; a converting row that shows how
// far it is; a row whose probe found nothing; and a row's output sub-folder.
#include "mainwin/FileList.h"
#include "mainwin/Ids.h"
#include "mainwin/MediaFrame.h"
#include "runner/MPlayer.h"
#include "tests/support/FrameTest.h"

#include <wx/filefn.h>

#include <atk/atk.h>
#include <gtk/gtk.h>

#include <unistd.h>

namespace
{
// Passed to Click as command ids; kMp4 picks the output before the progress test converts, and
// kMp3 before the sub-folder test does.
const int kMp4 = 2006;
const int kMp3 = 2015;

// What an assistive tool reads from the list: the table's size, its column
// headers and each cell's name.
struct AccessibleTable
{
    // Both stay -1 when the tree view has no accessible object or it is not an AtkTable, so the
    // size assertions fail with their own message instead of reading empty vectors.
    int rows = -1;
    int columns = -1;
    std::vector<wxString> headers;
    std::vector<std::vector<wxString>> cells;
};

// Gives an empty string both for a missing object and for an object without a name, so absent
// headers and cells compare as "".
wxString NameOf(AtkObject* object)
{
    const char* name = object ? atk_object_get_name(object) : nullptr;
    return name ? wxString::FromUTF8(name) : wxString();
}

AccessibleTable ReadAccessibleTable(ListCtrl* list)
{
    AccessibleTable table;
    // The accessible object comes from the GTK tree view inside the control, as an assistive tool
    // would reach it.
    AtkObject* accessible = gtk_widget_get_accessible(list->GtkGetTreeView());
    if (!accessible || !ATK_IS_TABLE(accessible))
        return table;
    AtkTable* atkTable = ATK_TABLE(accessible);
    table.rows = atk_table_get_n_rows(atkTable);
    table.columns = atk_table_get_n_columns(atkTable);
    for (int c = 0; c < table.columns; ++c)
        table.headers.push_back(NameOf(atk_table_get_column_header(atkTable, c)));
    for (int r = 0; r < table.rows; ++r)
    {
        std::vector<wxString> row;
        for (int c = 0; c < table.columns; ++c)
        {
            // atk_table_ref_at hands back a new reference: the name is copied into the row first,
            // and only then is the cell released.
            AtkObject* cell = atk_table_ref_at(atkTable, r, c);
            row.push_back(NameOf(cell));
            if (cell)
                g_object_unref(cell);
        }
        table.cells.push_back(row);
    }
    return table;
}
}

class FileListView : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        m_out = std::make_unique<TempFolder>("out");
    }

    // Presses Convert and writes down every status the row shows until the
    // conversion is over.
    std::vector<wxString> ConvertWatchingStatus(long row)
    {
        std::vector<wxString> seen;
        Click(m_frame, ID_CONVERT);
        EXPECT_TRUE(WaitFor(
            [&] {
                const wxString status = Cell(row, COL_STATUS);
                // Only a change is recorded, so a status held over many polls appears once in the
                // result.
                if (seen.empty() || seen.back() != status)
                    seen.push_back(status);
                // The wait ends only when the frame has stopped converting and no MPlayer is left
                // alive, or after 180000 ms.
                return !m_frame->m_converting && MPlayer::LiveCount() == 0;
            },
            180000))
            << "the conversion did not end";
        // One read after the wait catches a status set after the last poll had already read its
        // cell.
        const wxString last = Cell(row, COL_STATUS);
        if (seen.back() != last)
            seen.push_back(last);
        return seen;
    }

    std::unique_ptr<TempFolder> m_out;
};

TEST_F(FileListView, AnAssistiveToolReadsEveryRowsCells)
{
    const wxString clip = TestClip("seen.avi", 3);
    const long good = AddClip(clip);
    // The path lies in the empty output folder and is never created, which makes this the row
    // whose file doesn't exist.
    const long gone = AddClip(m_out->Path("gone.avi"));
    // Lets the window handle pending events before the accessible view is read.
    Pump(100);

    const AccessibleTable table = ReadAccessibleTable(m_frame->m_fileList);
    ASSERT_EQ(2, table.rows) << "the list is no table to an assistive tool";
    ASSERT_EQ(6, table.columns);
    const char* headers[] = {"", "File Name", "Size", "File Type", "Duration", "Status"};
    // Column 0 is left out, so the empty first header is never compared.
    for (int c = 1; c < 6; ++c)
        EXPECT_EQ(headers[c], table.headers[c]) << c;

    const struct
    {
        long row;
        wxString cells[6];
    } expected[] = {
        {good, {"", clip, SizeText(clip), "avi", "0h 0m 3s", "ready"}},
        {gone, {"", "Cannot convert (file doesn't exist).", "unavailable", "", "   ----", "error"}},
    };
    for (const auto& e : expected)
    {
        // table.cells is indexed by the ids AddClip returned, so those ids must match the
        // accessible rows' order.
        for (int c = COL_NAME; c <= COL_STATUS; ++c)
            EXPECT_EQ(e.cells[c], table.cells[e.row][c]) << "row " << e.row << ", column " << c;
    }

    // The colours that tell a sighted user the same: grey and red.
    EXPECT_EQ(GreyText(), TextColour(good));
    EXPECT_EQ(RedText(), TextColour(gone));
}

TEST_F(FileListView, AConvertingRowShowsItsProgressMoving)
{
    const long row = AddClip(TestClip("long.mkv", 20, true, true, "640x480"));
    ChooseFolder(m_out->Dir());
    Click(m_frame, kMp4);
    Select(row);
    const std::vector<wxString> seen = ConvertWatchingStatus(row);

    std::vector<long> percents;
    for (const wxString& status : seen)
    {
        long percent = -1;
        // For "converting 42%", Mid(11) drops the 11 characters of "converting " to give "42%",
        // and BeforeLast('%') leaves "42" for ToLong.
        if (status.StartsWith("converting ") && status.EndsWith("%") &&
            status.Mid(11).BeforeLast('%').ToLong(&percent))
            percents.push_back(percent);
        else
            EXPECT_TRUE(status == "" || status == "ready" || status == "converting" || status == "finished")
                << status;
    }
    // At least two percentages are needed before a step between them can be compared.
    ASSERT_GE(percents.size(), 2u) << "the row never showed its progress move";
    for (size_t i = 1; i < percents.size(); ++i)
        EXPECT_GT(percents[i], percents[i - 1]);
    // The row never reaches 100 %: the end is shown as "finished" instead.
    EXPECT_LE(percents.back(), 99);
    EXPECT_EQ("finished", seen.back());
}

TEST_F(FileListView, AProbeThatFindsNothingLeavesTheRowInError)
{
    // A link that leads to itself: FFprobe ends without a type, and no
    // error marker names the reason.
    const wxString loop = m_out->Path("loop.avi");
    // The relative target "loop.avi" resolves inside the same folder, so the link points at
    // itself.
    ASSERT_EQ(0, symlink("loop.avi", loop.utf8_str()));
    const long row = AddClip(loop);

    EXPECT_EQ("error", Cell(row, COL_STATUS));
    EXPECT_EQ("Cannot convert (Too many levels of symbolic links).", Cell(row, COL_NAME));
    EXPECT_EQ(RedText(), TextColour(row));
    EXPECT_EQ(PICTURE_ERROR, Image(row));
}

TEST_F(FileListView, ARowsOutputGoesIntoItsSubFolder)
{
    const long row = AddClip(TestClip("nested.wav", 1, false, true));
    // The sub-folder is set on the row's data before the conversion, as a path relative to the
    // folder chosen next.
    m_frame->m_rows.At(row)->subFolder = "albums/first";
    ChooseFolder(m_out->Dir());
    Click(m_frame, kMp3);
    Select(row);
    ConvertAndWait();
    EXPECT_EQ("finished", Cell(row, COL_STATUS));
    EXPECT_TRUE(wxFileExists(m_out->Path("albums/first/nested_Converted.mp3")));
    // The file must not also appear at the top of the output folder.
    EXPECT_FALSE(wxFileExists(m_out->Path("nested_Converted.mp3")));
}
