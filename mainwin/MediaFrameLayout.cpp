// The main window's menus, controls and sizer tree.
#include "app/Configuration.h"
#include "app/Icon.h"
#include "mainwin/FileList.h"
#include "mainwin/Ids.h"
#include "mainwin/MediaFrame.h"
#include "mainwin/Presets.h"
#include "ui/CustomBGWin.h"

#include <wx/imaglist.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace
{
// One picture button of the tool and player rows: its command id, its picture file and an optional
// tooltip that is translated when the button is made.
struct PictureButton
{
    int id;
    const char* picture;
    const char* tooltip; // nullptr: none
};

// In creation order.
const PictureButton kPictureButtons[] = {
    {ID_ADD, "images/addFile.png", nullptr},
    {ID_DELETE, "images/delete.png", nullptr},
    {ID_ADVANCED, "images/config.png", nullptr},
    {ID_CONVERT, "images/convert.png", nullptr},
    {ID_SAVE_TO, "images/save.png", nullptr},
    {ID_PLAY, "images/play.png", "Start media playback"},
    {ID_STOP_PLAYBACK, "images/stop.png", "Stop media playback"},
};
}

// Menu items reach their handlers through the event table. The Keep original dates check is set
// from the configuration here, while the Save next to each source check is left off for
// ApplyRemembered, which runs after this.
void MediaFrame::BuildMenus()
{
    wxMenu* file = new wxMenu;
    // The text after the tab is the item's keyboard accelerator, so Alt+A works from anywhere in
    // the window.
    file->Append(ID_MENU_ADD, _("&Add file\talt-a"), wxEmptyString);
    file->Append(ID_ADD_FOLDER, _("Add folder..."), _("Add every file of a folder and its sub-folders"));
    file->Append(ID_MENU_SAVE_TO, _("&Save to\talt-s"), wxEmptyString);
    file->Append(ID_MENU_DELETE, _("&Delete file\talt-d"), wxEmptyString);
    file->Append(ID_QUIT, _("&Quit\talt-q"), wxEmptyString);

    wxMenu* edit = new wxMenu;
    edit->Append(ID_CLEAR_ALL, _("C&lear all\talt-l"), wxEmptyString);
    // Convert all and Error details have no button; their menu items and shortcuts are the only
    // way in.
    edit->Append(ID_CONVERT_ALL, _("Convert all\tCtrl+Shift+C"), _("Convert every file of the list"));
    edit->Append(ID_ERROR_DETAILS, _("Error details\tF3"), _("Why the selected file failed to convert"));

    // The options menu is kept in a member because its check items change after start-up, for
    // example when SetSaveNextToSource turns its check on or off.
    m_optionsMenu = new wxMenu;
    m_optionsMenu->Append(ID_MENU_ADVANCED, _("Advance Settings"), wxEmptyString);
    m_optionsMenu->Append(ID_SIMULTANEOUS, _("Simultaneous conversions..."),
                          _("How many files Convert all converts at once"));
    m_optionsMenu->AppendCheckItem(ID_KEEP_DATES, _("Keep original dates"),
                                   _("Converted files take the modification time of their originals"));
    m_optionsMenu->Check(ID_KEEP_DATES, Configuration::Get().KeepOriginalDates());
    m_optionsMenu->AppendCheckItem(ID_SAVE_NEXT_TO_SOURCE, _("Save next to each source"),
                                   _("Write each converted file into its source's folder"));

    wxMenu* help = new wxMenu;
    help->Append(ID_INSTRUCTIONS, _("&Instructions\tf1"), wxEmptyString);
    help->Append(ID_ABOUT, _("&About Tarnwick\tf2"), wxEmptyString);

    // The menu bar takes the four menus, and the frame takes the bar, so none of them is deleted
    // here.
    wxMenuBar* bar = new wxMenuBar;
    bar->Append(file, _("&File"));
    bar->Append(edit, _("&Edit"));
    bar->Append(m_optionsMenu, _("Options"));
    bar->Append(help, _("&Help"));
    SetMenuBar(bar);
}

// This must run before BuildLayout, which adds the pointers set here to sizers. It ends with
// UpdateControls, so the buttons start in the state that an empty job asks for.
void MediaFrame::BuildControls()
{
    // The pictures are loaded into members before any button exists, so the disabled looks can be
    // attached after creation, and m_statusPicture can switch between the idle and busy pictures
    // later on.
    m_idleBitmap = LoadPicture("images/rec.png", wxSize(32, 32));
    m_busyBitmap = LoadPicture("images/rec2.png", wxSize(32, 32));
    m_playDisabledBitmap = LoadPicture("images/disPlay.png", wxSize(32, 32));
    m_stopPlayDisabledBitmap = LoadPicture("images/disStop.png", wxSize(32, 32));
    m_convertDisabledBitmap = LoadPicture("images/disConvert.png", wxSize(32, 32));
    m_advancedDisabledBitmap = LoadPicture("images/disConfig.png", wxSize(32, 32));

    // Each button is made and then stored in its member by id. ID_SAVE_TO has no member and falls
    // to default, so BuildLayout looks it up with FindWindow instead.
    for (const PictureButton& b : kPictureButtons)
    {
        wxBitmapButton* button = new wxBitmapButton(this, b.id, LoadPicture(b.picture, wxSize(32, 32)), wxDefaultPosition,
                                                    wxDefaultSize, wxBU_AUTODRAW);
        // A null tooltip means the button gets none.
        if (b.tooltip)
            button->SetToolTip(_(b.tooltip));
        switch (b.id)
        {
        case ID_ADD: m_addButton = button; break;
        case ID_DELETE: m_deleteButton = button; break;
        case ID_ADVANCED: m_advancedButton = button; break;
        case ID_CONVERT: m_convertButton = button; break;
        case ID_PLAY: m_playButton = button; break;
        case ID_STOP_PLAYBACK: m_stopPlayButton = button; break;
        default: break;
        }
    }

    // The format buttons, as the preset table has them.
    for (const Preset* preset = kPresets; preset != kPresets + kPresetCount; ++preset)
    {
        // The format buttons are bound one by one because their ids, 2004 to 2016, come from
        // kPresets. They are created in table order, but BuildLayout places them by each preset's
        // place.
        wxBitmapButton* button = new wxBitmapButton(this, preset->id, LoadPicture(preset->picture, wxSize(32, 32)),
                                                    wxDefaultPosition, wxDefaultSize, wxBU_AUTODRAW);
        button->SetToolTip(_(preset->tooltip));
        Bind(wxEVT_BUTTON, &MediaFrame::OnFormatButton, this, preset->id);
    }

    // The status light starts with the idle picture.
    m_statusPicture = new wxStaticBitmap(this, wxID_ANY, m_idleBitmap);

    // Both boxes are read-only and disabled. They start with m_extension and m_outputDir, which
    // still hold kNotChosen at this point, and OnFormatButton and ShowSaveTo write them later.
    m_formatText = new wxTextCtrl(this, wxID_ANY, m_extension, wxDefaultPosition, wxSize(360, 20),
                                  wxTE_READONLY);
    m_formatText->Enable(false);
    m_saveToText = new wxTextCtrl(this, wxID_ANY, m_outputDir, wxDefaultPosition, wxSize(360, 20),
                                  wxTE_READONLY);
    m_saveToText->Enable(false);

    // The trim texts start at zero time, in grey, and show times only; the set buttons beside them
    // change them.
    m_startText = new wxTextCtrl(this, wxID_ANY, "0h 0m 0s", wxDefaultPosition, wxSize(75, 20),
                                 wxTE_READONLY);
    m_startText->SetOwnForegroundColour(GreyText());
    m_endText = new wxTextCtrl(this, wxID_ANY, "0h 0m 0s", wxDefaultPosition, wxSize(75, 20), wxTE_READONLY);
    m_endText->SetOwnForegroundColour(GreyText());

    m_setStartButton = new wxButton(this, ID_SET_START, _(" Set Start Pos."),
                                    wxDefaultPosition, wxSize(83, 20));
    m_setEndButton = new wxButton(this, ID_SET_END, _("Set End Pos."), wxDefaultPosition,
                                  wxSize(83, 20));
    m_resetButton = new wxButton(this, ID_RESET_POSITIONS, _("Reset Positions"),
                                 wxDefaultPosition, wxSize(97, 20));

    // The trim row has fixed sizes; a smaller font keeps its texts whole.
    const wxFont small = GetFont().Smaller();
    for (wxWindow* w : std::initializer_list<wxWindow*>{m_setStartButton, m_setEndButton, m_resetButton,
                                                        m_startText, m_endText})
        w->SetFont(small);

    // These four buttons have their own disabled picture, loaded at the top of this method.
    m_playButton->SetBitmapDisabled(m_playDisabledBitmap);
    m_stopPlayButton->SetBitmapDisabled(m_stopPlayDisabledBitmap);
    m_convertButton->SetBitmapDisabled(m_convertDisabledBitmap);
    m_advancedButton->SetBitmapDisabled(m_advancedDisabledBitmap);


    // The list displays m_rows, the model the window edits itself, so a change reaches the screen
    // through RowChanged. The list takes the drop target over with SetDropTarget, and m_dropTarget
    // only keeps a plain pointer to it.
    m_fileList = new ListCtrl(this, wxSize(720, 150), m_rows);
    m_dropTarget = new DropFile(this);
    m_fileList->SetDropTarget(m_dropTarget);
    m_fileList->InsertColumns();

    m_previewPanel = new CustomBGWin(this);
    m_previewPanel->Show();
    // The native id may not exist until the panel is realised. The create event reads it again,
    // and Skip passes the event on to other handlers.
    m_previewPanel->Bind(wxEVT_CREATE, &MediaFrame::RealisePreviewPanel, this);
    // The id is read once here and again in RealisePreviewPanel, so m_previewHandle holds
    // whichever id exists by then.
    m_previewHandle = m_previewPanel->NativeId();

    // The slider's range starts as the empty job's trim window, 0 to 1; its tooltip shows the
    // position text, "0h 0m 0s" at first.
    m_positionSlider = new wxSlider(this, wxID_ANY, 0, m_startSec, m_endSec, wxDefaultPosition,
                                    wxSize(229, 25), wxSL_HORIZONTAL);
    m_positionSlider->SetToolTip(m_positionText);

    // The buttons are enabled as an empty job asks: no row is selected and nothing runs.
    UpdateControls();
}

void MediaFrame::RealisePreviewPanel(wxWindowCreateEvent& event)
{
    m_previewHandle = m_previewPanel->NativeId();
    event.Skip();
}

// Builds nested box sizers: the file list on top, then a working row of the preview, the player
// buttons and the command rows (tools, trim, format, folder), then the format buttons. Every
// control used here was made by BuildControls, and every sizer ends up in top, which the window
// owns after SetSizer.
void MediaFrame::BuildLayout()
{
    wxBoxSizer* preview = new wxBoxSizer(wxVERTICAL);
    preview->Add(m_previewPanel, 0, wxLEFT | wxTOP | wxBOTTOM, 7);
    preview->Add(m_positionSlider, 0, wxTOP, 5);

    wxBoxSizer* player = new wxBoxSizer(wxVERTICAL);
    player->Add(m_playButton);
    player->Add(m_stopPlayButton);

    wxBoxSizer* tools = new wxBoxSizer(wxHORIZONTAL);
    tools->Add(m_addButton, 0, wxLEFT, 3);
    tools->Add(m_deleteButton, 0, wxLEFT, 5);
    // The Save to button has no member, so it is found by its id.
    tools->Add(FindWindow(ID_SAVE_TO), 0, wxLEFT, 5);
    tools->Add(m_advancedButton, 0, wxLEFT, 5);
    tools->Add(m_convertButton, 0, wxLEFT, 5);
    tools->Add(m_statusPicture, 0, wxLEFT, 5);

    wxBoxSizer* trim = new wxBoxSizer(wxHORIZONTAL);
    trim->Add(m_setStartButton, 0, wxALIGN_CENTER_VERTICAL | wxTOP | wxLEFT, 10);
    trim->Add(m_startText, 0, wxTOP, 10);
    trim->Add(m_setEndButton, 0, wxALIGN_CENTER_VERTICAL | wxTOP | wxLEFT, 10);
    trim->Add(m_endText, 0, wxTOP, 10);
    trim->Add(m_resetButton, 0, wxALIGN_CENTER_VERTICAL | wxTOP | wxLEFT, 10);

    wxBoxSizer* formatRow = new wxBoxSizer(wxHORIZONTAL);
    formatRow->Add(new wxStaticText(this, wxID_ANY, _("Convert to: ")), 0,
                   wxALIGN_CENTER_VERTICAL | wxLEFT, 15);
    formatRow->Add(m_formatText, 0, wxLEFT, 5);

    wxBoxSizer* folderRow = new wxBoxSizer(wxHORIZONTAL);
    folderRow->Add(new wxStaticText(this, wxID_ANY, _("Save to: ")), 0,
                   wxALIGN_CENTER_VERTICAL | wxLEFT, 15);
    folderRow->Add(m_saveToText, 0, wxLEFT, 23);

    wxBoxSizer* commands = new wxBoxSizer(wxVERTICAL);
    commands->Add(tools, 0, wxLEFT | wxTOP, 7);
    commands->Add(trim);
    // The wide gap above the format row leaves room under the trim row.
    commands->Add(formatRow, 0, wxTOP, 47);
    commands->Add(folderRow, 0, wxTOP, 10);

    wxBoxSizer* working = new wxBoxSizer(wxHORIZONTAL);
    working->Add(preview, 0, wxRIGHT, 2);
    working->Add(player, 0, wxTOP, 30);
    working->Add(commands);

    wxBoxSizer* workingOuter = new wxBoxSizer(wxHORIZONTAL);
    workingOuter->Add(working);

    wxBoxSizer* formats = new wxBoxSizer(wxHORIZONTAL);
    // The format buttons go left to right by preset place, not by table order, and only the first
    // gets a left margin. PresetAtPlace returns null for a missing place, so each place from 0 to
    // kPresetCount - 1 must belong to exactly one preset; the table's places run 0 to 12 with none
    // missing.
    for (int place = 0; place < kPresetCount; ++place)
    {
        wxWindow* button = FindWindow(PresetAtPlace(place)->id);
        if (place == 0)
            formats->Add(button, 0, wxLEFT, 7);
        else
            formats->Add(button);
    }

    wxBoxSizer* content = new wxBoxSizer(wxVERTICAL);
    content->Add(m_fileList, 0, wxLEFT | wxTOP | wxBOTTOM, 10);
    content->Add(workingOuter, 0, wxLEFT, 7);
    content->Add(formats, 0, wxTOP, 25);

    wxBoxSizer* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(content, 1, wxEXPAND, 10);

    wxBoxSizer* top = new wxBoxSizer(wxVERTICAL);
    top->Add(row, 1);
    SetSizer(top);
}
