// The main window: construction order, event table, closing and teardown,
// and the rows' stable ids.
#include "mainwin/MediaFrame.h"

#include "app/AppPaths.h"
#include "app/Icon.h"
#include "mainwin/AboutDialog.h"
#include "mainwin/BatchConversion.h"
#include "mainwin/FileList.h"
#include "mainwin/FolderAdd.h"
#include "mainwin/Ids.h"
#include "runner/CommandLines.h"
#include "runner/Execute.h"
#include "runner/MPlayer.h"
#include "ui/CustomBGWin.h"

#include <wx/filefn.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>

// This is the text that m_outputDir, m_extension and m_selectedPath hold until a choice is made,
// so the format and Save to boxes show it as it stands until a choice replaces it.
const char* const kNotChosen = "not chosen";

// A command that has both a menu item and a button gets two entries with one handler; for example,
// ID_MENU_ADD and ID_ADD both reach OnAddFile. The format buttons are absent here because
// BuildControls binds each one by the id it takes from the preset table.
wxBEGIN_EVENT_TABLE(MediaFrame, wxFrame)
    EVT_CLOSE(MediaFrame::OnCloseWindow)
    EVT_MENU(ID_QUIT, MediaFrame::OnQuit)
    EVT_MENU(ID_ABOUT, MediaFrame::OnAbout)
    EVT_MENU(ID_MENU_ADD, MediaFrame::OnAddFile)
    EVT_MENU(ID_MENU_SAVE_TO, MediaFrame::OnSaveTo)
    EVT_MENU(ID_CLEAR_ALL, MediaFrame::OnClearAll)
    EVT_MENU(ID_INSTRUCTIONS, MediaFrame::OnInstructions)
    EVT_MENU(ID_MENU_DELETE, MediaFrame::OnDeleteFile)
    EVT_MENU(ID_MENU_ADVANCED, MediaFrame::OnAdvancedSettings)
    EVT_MENU(ID_ERROR_DETAILS, MediaFrame::OnErrorDetails)
    EVT_MENU(ID_CONVERT_ALL, MediaFrame::OnConvertAll)
    EVT_MENU(ID_SIMULTANEOUS, MediaFrame::OnSimultaneous)
    EVT_MENU(ID_KEEP_DATES, MediaFrame::OnKeepDates)
    EVT_MENU(ID_ADD_FOLDER, MediaFrame::OnAddFolder)
    EVT_MENU(ID_SAVE_NEXT_TO_SOURCE, MediaFrame::OnSaveNextToSource)
    EVT_BUTTON(ID_ADD, MediaFrame::OnAddFile)
    EVT_BUTTON(ID_CONVERT, MediaFrame::OnConvert)
    EVT_BUTTON(ID_ADVANCED, MediaFrame::OnAdvancedSettings)
    EVT_BUTTON(ID_SAVE_TO, MediaFrame::OnSaveTo)
    EVT_BUTTON(ID_DELETE, MediaFrame::OnDeleteFile)
    EVT_BUTTON(ID_SET_START, MediaFrame::OnSetStartPos)
    EVT_BUTTON(ID_SET_END, MediaFrame::OnSetEndPos)
    EVT_BUTTON(ID_RESET_POSITIONS, MediaFrame::OnResetPositions)
    EVT_BUTTON(ID_PLAY, MediaFrame::OnPlay)
    EVT_BUTTON(ID_STOP_PLAYBACK, MediaFrame::OnStopPlayback)
    EVT_DATAVIEW_SELECTION_CHANGED(wxID_ANY, MediaFrame::OnSelectionChanged)
    EVT_SCROLL_THUMBTRACK(MediaFrame::OnSliderScroll)
wxEND_EVENT_TABLE()

MediaFrame::MediaFrame(const wxString& title)
{
    // The style has no resize border and no maximise box, so the window keeps the size that the
    // fixed control sizes of the layout were made for.
    Create(nullptr, wxID_ANY, title, wxDefaultPosition, wxSize(747, 465),
           wxCAPTION | wxSYSTEM_MENU | wxMINIMIZE_BOX | wxCLOSE_BOX | wxCLIP_CHILDREN);
    SetIcon(ProgramIcon());

    const wxBitmap background = LoadPicture("images/background.png");

    // The job starts empty: no row is selected and the trim window runs from 0 to 1 second. That
    // gives the slider built later a range that is not empty, and audio and video are copied until
    // a format is chosen.
    m_selectedRow = -1;
    m_fileCount = 0;
    m_startSec = 0;
    m_endSec = 1;
    m_spanSec = 0;
    m_positionText = "0h 0m 0s";
    m_converting = false;
    m_outputDir = kNotChosen;
    m_extension = kNotChosen;
    m_audioArgs = "-c:a copy";
    m_videoArgs = "-c:v copy";
    m_extraArgs.clear();
    m_selectedPath = kNotChosen;

    // MPlayer is only started when its program is installed, and the warm-up run takes ID_WARM_UP
    // as its run mode. Without the program, m_player stays null, and every later use has to check
    // for that, as the destructor does.
    if (wxFileExists(AppPaths::Installed(kMplayerTool)))
    {
        m_player = new MPlayer(this, wxEmptyString);
        m_player->Run(ID_WARM_UP, wxEmptyString);
    }
    else
    {
        wxMessageBox(BlockedMessage("MPlayer"), _("Error..."), wxOK | wxICON_ERROR);
        m_player = nullptr;
    }

    m_dirDialog = new wxDirDialog(this,
                                  _("Choose the directory/folder where\nyour converted "
                                                   "file(s) will be saved."),
                                  wxEmptyString, wxDD_DEFAULT_STYLE);

    // The order matters. BuildLayout places the controls that BuildControls makes, and the about
    // dialog, the folder adder and the remembered choices come after, once the menus and boxes
    // they touch exist.
    BuildMenus();
    BuildControls();
    BuildLayout();

    m_aboutDialog = new AboutDialog(this);
    m_folderAdder = std::make_unique<FolderAdder>(this);
    ApplyRemembered();

    SetBackgroundBitmap(background);
    Centre(wxBOTH);
}

MediaFrame::~MediaFrame()
{
    // Every controller still alive goes with the window, so no tool is left
    // running and nothing keeps the program from ending. The batch goes
    // first: nothing may report to it while its window is going; and no
    // waiting probe may start in the place of one that ends.
    m_batch.reset();
    m_folderAdder.reset();
    m_probes.DropAll(false);
    // m_player is null when MPlayer was missing at start-up.
    if (m_player)
        m_player->ShutDown();
    // m_player holds only the newest controller, while m_preview and m_conversion may point to
    // others, so the static ShutDownAll follows for every MPlayer still alive.
    MPlayer::ShutDownAll();
}

void MediaFrame::OnCloseWindow(wxCloseEvent&)
{
    // Closing does not ask first, even while a conversion runs; the destructor then stops every
    // tool.
    Destroy();
}

void MediaFrame::OnQuit(wxCommandEvent&)
{
    // Quit goes the same way as closing the window: an immediate Destroy.
    Destroy();
}

void MediaFrame::OnInstructions(wxCommandEvent&)
{
    wxMessageBox(_("Instructions on how to operate Tarnwick can be found within the 'docs' "
                                  "folder where you've installed this software."),
                 _("Instructions..."), wxOK | wxICON_INFORMATION);
}

void MediaFrame::OnAbout(wxCommandEvent&)
{
    // The dialog is made once in the constructor and is centred again on each showing.
    m_aboutDialog->Centre(wxBOTH);
    m_aboutDialog->ShowModal();
}

void MediaFrame::RowUpdated(long rowId)
{
    // The stable id is mapped back to its current index because rows before it may have been
    // deleted since the run began; a row already gone gives -1 and is ignored.
    const long row = RowOfId(rowId);
    if (row >= 0)
        m_fileList->RowChanged(row);
}

void MediaFrame::StopPreviewController()
{
    // This does nothing when no preview runs, since m_preview is cleared once its controller shuts
    // down.
    if (m_preview)
        m_preview->ShutDown(); // kills its MPlayer
}
