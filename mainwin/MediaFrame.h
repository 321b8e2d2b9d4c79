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

    // ---- commands
    void AddFile(const wxString& path, int runMode);
    void CancelConversion();
    // Shuts the current controller down when it plays a preview.
    void StopPreviewController();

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
