// The main window. Its public members are the conversion job: the file
// list (one row per source file), the selected row, the trim window, the
// chosen format with its argument strings, the output folder, the current
// tool controller and whether a conversion runs. Handlers and the settings
// dialog read and write them directly; tool runs report through the
// window's RunView side and never touch its members.
#pragma once

#include "mainwin/OutputPlace.h"
#include "mainwin/ProbeQueue.h"
#include "runner/ProbeResult.h"
#include "mainwin/RowModel.h"
#include "runner/RunView.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/custombgwin.h>
#include <wx/dirdlg.h>
#include <wx/frame.h>
#include <wx/dataview.h>
#include <wx/slider.h>
#include <wx/statbmp.h>
#include <wx/textctrl.h>

#include <memory>

class BatchConversion;
class FolderAdder;
class ListCtrl;
class DropFile;
class MPlayer;
class CustomBGWin;
struct ConversionJob;

extern const char* const kNotChosen; // "not chosen"

class MediaFrame : public wxCustomBackgroundWindow<wxFrame>, public RunView
{
public:
    explicit MediaFrame(const wxString& title);
    ~MediaFrame() override;

    // ---- the job model
    // One record per source file; the list on screen shows them.
    RowModel m_rows;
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
    // The chosen format is a device's (PSP, iPod, AMV, 3GP, Flash): its files
    // keep one audio track.
    bool m_deviceFormat = false;
    // The size the converted file must fit, in bytes; 0 for none. Set by the
    // custom settings, cleared by every preset.
    double m_targetBytes = 0;
    wxString m_selectedPath;
    bool m_converting = false;
    MPlayer* m_player = nullptr;
    // The running preview and the running conversion, whichever controller
    // is the newest: a file added meanwhile must not hide them from Stop,
    // Cancel or Play. Cleared when their controller is shut down.
    MPlayer* m_preview = nullptr;
    MPlayer* m_conversion = nullptr;
    // "Convert all" while it runs (m_converting is then set too).
    std::unique_ptr<BatchConversion> m_batch;
    // The probes of added files, a few at a time; each one that starts is
    // the newest controller.
    ProbeQueue m_probes{this, [this](MPlayer* probe) { m_player = probe; }};
    // Folders being added, a few entries at a time.
    std::unique_ptr<FolderAdder> m_folderAdder;
    // "Save next to each source": outputs go into each source's own folder
    // instead of m_outputDir.
    bool m_saveNextToSource = false;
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
    long RowIdOf(long row) const { return m_rows.IdAt(row); }
    long RowOfId(long rowId) const { return m_rows.IndexOf(rowId); } // -1 when the row is gone
    // The row of this id changed: the list shows it anew.
    void RowUpdated(long rowId);
    // Selects the row at this index, as a click on it does.
    void SelectRow(long row);
    // Takes the selection from this row, if it has it, as a click beside it
    // does.
    void DeselectRow(long row);

    // True when the trim end is the selected file's own end (the user did
    // not set an end inside the file): the conversion then runs to the true
    // end, fraction of the last second included.
    bool EndIsFileEnd() const;
    // The conversion of the selected row with the chosen format and trim
    // window.
    ConversionJob SelectedJob() const;
    // Why no conversion can start with the chosen format and folder: the
    // message Convert shows, empty when both are usable.
    wxString MissingChoice() const;

    // Enables every button and menu item as the job state asks: a
    // conversion or a preview running, a row selected, a failed row.
    void UpdateControls();
    // The kept failure of the selected row, if it failed.
    const RunFailure* SelectedFailure() const;

    // ---- what tool runs report (RunView)
    void ShowProbe(long rowId, const ProbeResult& probe) override;
    void ProbeEnded(long rowId, const wxString& lastError) override;
    void ShowErrorMarker(long rowId, const ErrorMarker& marker) override;
    void ShowRowState(long rowId, RowState state) override;
    void ShowConversionTime(long rowId, float seconds) override;
    void ShowPreviewPosition(const wxString& timeText, int seconds) override;
    void ReportFailure(const RunFailure& failure) override;
    void RunEnded(MPlayer* run) override;
    wxWindow* DialogParent() override { return this; }

    // The sub-folder a row's output goes into below the output folder: the
    // folder its file had inside a folder that was added whole; "" for a
    // file added by itself.
    wxString OutputSubFolder(long rowId) const;
    // The folder the conversion of this row writes into, below `outputDir`
    // or next to the source, made as needed; empty, with `why`, when it
    // cannot be made.
    wxString PrepareOutputFolder(long rowId, const wxString& source, const wxString& outputDir, bool nextToSource,
                                 wxString* why) const;

    // ---- commands
    void AddFile(const wxString& path, int runMode);
    // Adds the files in their order as AddFile adds one; a missing FFprobe
    // is reported once for all of them (when `tellMissingProbe`). Each
    // file's sub-folder below its added folder comes in `subFolders`.
    void AddFiles(const wxArrayString& paths, int runMode, const wxArrayString* subFolders = nullptr,
                  bool tellMissingProbe = true);
    // Files and folders (every accepted file under a folder), in order, a
    // few at a time.
    void AddPaths(const wxArrayString& paths);
    // Puts the window in front of the others (another start handed it files).
    void BringToFront();
    // The remembered choices: output folder, format, "Save next to each source".
    void ApplyRemembered();
    // The "Save to" box: the folder, "not chosen", or that outputs go next
    // to their sources.
    void ShowSaveTo();
    // Turns "Save next to each source" on or off: the menu, the box and
    // the remembered choice.
    void SetSaveNextToSource(bool on);
    // No row selected: the trim window, the slider and the selection's
    // controls return to their empty state and a preview stops.
    void ShowNoSelection();
    void CancelConversion();
    // Shuts the running preview down, if there is one.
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
    void OnErrorDetails(wxCommandEvent& event);
    void OnConvert(wxCommandEvent& event);
    void OnConvertAll(wxCommandEvent& event);
    void OnSimultaneous(wxCommandEvent& event);
    void OnKeepDates(wxCommandEvent& event);
    // The streams the probe found in a row's file; empty when not known.
    std::vector<ProbeStream> StreamsOf(long rowId) const;
    void OnAddFolder(wxCommandEvent& event);
    void OnSaveNextToSource(wxCommandEvent& event);
    // The batch has nothing left to do: the window is idle again and the
    // summary is shown.
    void EndBatch();
    void OnFormatButton(wxCommandEvent& event);
    void OnSetStartPos(wxCommandEvent& event);
    void OnSetEndPos(wxCommandEvent& event);
    void OnResetPositions(wxCommandEvent& event);
    void OnPlay(wxCommandEvent& event);
    void OnStopPlayback(wxCommandEvent& event);
    // The user selected a row or took the selection away.
    void OnSelectionChanged(wxDataViewEvent& event);
    // A row has become the selected one: the trim window is its whole file.
    void LoadSelectedRow(long row);
    void OnSliderScroll(wxScrollEvent& event);

private:
    void BuildMenus();
    void BuildControls();
    void BuildLayout();
    void RealisePreviewPanel(wxWindowCreateEvent& event);

    bool m_busyShown = false; // the status light shows the busy picture

    wxDECLARE_EVENT_TABLE();
};
