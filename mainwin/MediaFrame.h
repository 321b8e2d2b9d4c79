// The main window. Its public members are the conversion job: the file
// list (one row per source file), the selected row, the trim window, the
// chosen format with its argument strings, the output folder, the current
// tool controller and whether a conversion runs. Handlers, the tool runner
// and the settings dialog read and write them directly.
#pragma once

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/custombgwin.h>
#include <wx/dirdlg.h>
#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/slider.h>
#include <wx/statbmp.h>
#include <wx/textctrl.h>

class ListCtrl;
class DropFile;
class MPlayer;
class CustomBGWin;

extern const char* const kNotChosen; // "not chosen"

class MediaFrame : public wxCustomBackgroundWindow<wxFrame>
{
public:
    explicit MediaFrame(const wxString& title);
    ~MediaFrame() override;

    // ---- the job model
    ListCtrl* m_fileList = nullptr;
    DropFile* m_dropTarget = nullptr;
    long m_selectedRow = -1;
    int m_fileCount = 0;
    int m_startSec = 0;
    int m_endSec = 1;
    float m_spanSec = 0;
    wxString m_positionText;
    unsigned long m_previewHandle = 0; // X11 window id of the preview panel
    wxString m_outputDir;
    wxString m_extension;
    wxString m_audioArgs;
    wxString m_videoArgs;
    wxString m_extraArgs;
    wxString m_selectedPath;
    bool m_converting = false;
    MPlayer* m_player = nullptr;
    // The running preview and the running conversion, whichever controller
    // is the newest: a file added meanwhile must not hide them from Stop,
    // Cancel or Play. Cleared when their controller is shut down.
    MPlayer* m_preview = nullptr;
    MPlayer* m_conversion = nullptr;
    long m_convertPid = 0;
    long m_previewPid = 0;
    wxString m_workText;

    // ---- controls
    wxBitmapButton* m_addButton = nullptr;
    wxBitmapButton* m_deleteButton = nullptr;
    wxBitmapButton* m_advancedButton = nullptr;
    wxBitmapButton* m_convertButton = nullptr;
    wxBitmapButton* m_playButton = nullptr;
    wxBitmapButton* m_stopPlayButton = nullptr;
    wxStaticBitmap* m_statusPicture = nullptr;
    wxButton* m_setStartButton = nullptr;
    wxButton* m_setEndButton = nullptr;
    wxButton* m_resetButton = nullptr;
    wxTextCtrl* m_startText = nullptr;
    wxTextCtrl* m_endText = nullptr;
    wxTextCtrl* m_formatText = nullptr;
    wxTextCtrl* m_saveToText = nullptr;
    wxSlider* m_positionSlider = nullptr;
    CustomBGWin* m_previewPanel = nullptr;
    wxMenu* m_optionsMenu = nullptr;
    wxDirDialog* m_dirDialog = nullptr;
    wxDialog* m_aboutDialog = nullptr;

    wxBitmap m_idleBitmap;
    wxBitmap m_busyBitmap;
    wxBitmap m_playDisabledBitmap;
    wxBitmap m_stopPlayDisabledBitmap;
    wxBitmap m_convertDisabledBitmap;
    wxBitmap m_advancedDisabledBitmap;

    // ---- rows: each row carries a stable id, so a run finds its own row
    // again after other rows were deleted.
    long RowIdOf(long row) const;
    long RowOfId(long rowId) const; // -1 when the row is gone
    // Writes the status word, the picture (column 0) and the text colour.
    void MarkRow(long row, const wxString& status, int image, const wxColour& colour);

    // True when the trim end is the selected file's own end (the user did
    // not set an end inside the file): the conversion then runs to the true
    // end, fraction of the last second included.
    bool EndIsFileEnd() const;

    // ---- commands
    void AddFile(const wxString& path, int runMode);
    // No row selected: the trim window, the slider and the selection's
    // controls return to their empty state and a preview stops.
    void ShowNoSelection();
    void CancelConversion();
    // Shuts the running preview down, if there is one.
    void StopPreviewController();
    // True while a preview or a conversion other than `run` holds the
    // window: a run that ends then must not hand the controls back.
    bool OtherRunHoldsWindow(const MPlayer* run) const;

    void OnCloseWindow(wxCloseEvent& event);
    void OnQuit(wxCommandEvent& event);
    void OnAbout(wxCommandEvent& event);
    void OnInstructions(wxCommandEvent& event);
    void OnAddFile(wxCommandEvent& event);
    void OnSaveTo(wxCommandEvent& event);
    void OnDeleteFile(wxCommandEvent& event);
    void OnClearAll(wxCommandEvent& event);
    void OnAdvancedSettings(wxCommandEvent& event);
    void OnConvert(wxCommandEvent& event);
    void OnFormatButton(wxCommandEvent& event);
    void OnSetStartPos(wxCommandEvent& event);
    void OnSetEndPos(wxCommandEvent& event);
    void OnResetPositions(wxCommandEvent& event);
    void OnPlay(wxCommandEvent& event);
    void OnStopPlayback(wxCommandEvent& event);
    void OnListItemSelected(wxListEvent& event);
    void OnListItemDeselected(wxListEvent& event);
    void OnSliderScroll(wxScrollEvent& event);

private:
    void BuildMenus();
    void BuildControls();
    void BuildLayout();
    void RealisePreviewPanel(wxWindowCreateEvent& event);

    long m_nextRowId = 1;

    wxDECLARE_EVENT_TABLE();
};
