// The three video filters of the settings dialog: embedded text, embedded
// logo and border removal. While one is checked the other two are disabled.
// Border removal runs FFmpeg's crop detection on the selected file and
// reads its error output with the runner's line reader.
#include "settings/CustomSettings.h"

#include "app/AppPaths.h"
#include "mainwin/MediaFrame.h"
#include "runner/ArgVector.h"
#include "runner/CommandLines.h"
#include "runner/Execute.h"
#include "settings/BorderRun.h"
#include "settings/CropValue.h"
#include "settings/TextFilter.h"

#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/textdlg.h>
#include <wx/utils.h>

#include <vector>

namespace
{
// A logo may come in any common picture format; the program itself only
// registers PNG.
void EnsurePictureFormats()
{
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    if (!wxImage::FindHandler(wxBITMAP_TYPE_JPEG))
        wxImage::AddHandler(new wxJPEGHandler);
    if (!wxImage::FindHandler(wxBITMAP_TYPE_BMP))
        wxImage::AddHandler(new wxBMPHandler);
    if (!wxImage::FindHandler(wxBITMAP_TYPE_GIF))
        wxImage::AddHandler(new wxGIFHandler);
}

// The chosen picture scaled to 48 x 48 in the run's temporary folder, saved
// in the format its extension names; empty when that fails.
wxString MakeLogoPicture(const wxString& chosen)
{
    if (chosen.empty())
        return wxString();
    EnsurePictureFormats();
    wxLogNull quiet; // the failure is reported by our own message
    wxImage picture;
    if (!picture.LoadFile(chosen))
        return wxString();
    picture.Rescale(48, 48, wxIMAGE_QUALITY_HIGH);
    wxString extension = wxFileName(chosen).GetExt();
    if (extension.empty())
        extension = "png";
    const wxString saved = AppPaths::TempFile("~tempImage." + extension);
    if (!picture.SaveFile(saved))
        return wxString();
    return saved;
}
}

void CustomSettings::OnEmbedText(wxCommandEvent&)
{
    if (!m_embedTextCheck->IsChecked())
    {
        m_embedLogoCheck->Enable(true);
        m_removeBorderCheck->Enable(true);
        return;
    }
    m_scrollText = false;
    m_embedText.clear();
    m_embedLogoCheck->Enable(false);
    m_removeBorderCheck->Enable(false);
    m_embedText = wxGetTextFromUser(_("Enter text to embed..."), _("Entry required..."), wxString(), this,
                                    wxDefaultCoord, wxDefaultCoord, true);
    if (!m_embedText.empty())
    {
        m_scrollText = wxMessageBox(_("Would you like the text to be scrolled ?"), _("Scroll Text ?"),
                                    wxYES_NO | wxICON_INFORMATION) == wxYES;
        return;
    }
    m_embedTextCheck->SetValue(false);
    m_embedLogoCheck->Enable(true);
    m_removeBorderCheck->Enable(true);
}

wxString CustomSettings::BuildTextFilter() const
{
    if (m_embedText.empty())
        return wxString();
    return TextFilterOption(m_embedText, m_scrollText);
}

void CustomSettings::OnEmbedLogo(wxCommandEvent&)
{
    m_logoArgs.clear();
    if (!m_embedLogoCheck->IsChecked())
    {
        m_embedTextCheck->Enable(true);
        m_removeBorderCheck->Enable(true);
        return;
    }
    m_embedTextCheck->Enable(false);
    m_removeBorderCheck->Enable(false);
    const wxString chosen = wxFileSelector(_("Select an image to embed..."), wxString(), wxString(), wxString(),
                                           "*.png", wxFD_OPEN, nullptr);
    const wxString saved = MakeLogoPicture(chosen);
    if (!saved.empty())
    {
        m_logoArgs = wxString::Format(
            "-i \"%s\" -filter_complex \"overlay=main_w-overlay_w-10:main_h-overlay_h-10\"",
            EscapeQuotedValue(saved));
        return;
    }
    m_embedTextCheck->Enable(true);
    m_removeBorderCheck->Enable(true);
    m_embedLogoCheck->SetValue(false);
    wxMessageBox(_("An error occured and the image could not be processed!"), _("Error..."),
                 wxOK | wxICON_EXCLAMATION);
}

void CustomSettings::OnRemoveBorder(wxCommandEvent&)
{
    if (!m_removeBorderCheck->IsChecked())
    {
        m_cropArgs.clear();
        m_embedTextCheck->Enable(true);
        m_embedLogoCheck->Enable(true);
        return;
    }
    m_embedTextCheck->Enable(false);
    m_embedLogoCheck->Enable(false);

    const ArgVector argv = CropDetectCommand(SelectedPath(), AppPaths::TempFile("~temp.jpg"));
    // The exit status says nothing useful here (FFmpeg ends with 0 also when
    // the clip is too short to measure); what it printed decides.
    std::vector<wxString> lines;
    const BorderRunEnd end = RunBorderDetection(this, argv, m_borderTimeLimitMs, &lines);
    if (end == BorderRunEnd::Stopped)
    {
        // The user changed their mind: no border removal, the other two
        // filters free again.
        m_removeBorderCheck->SetValue(false);
        m_cropArgs.clear();
        m_embedTextCheck->Enable(true);
        m_embedLogoCheck->Enable(true);
        return;
    }
    if (!ApplyDetectedCrop(lines))
        wxMessageBox(_("Unable to get border info."), _("Error..."), wxOK | wxICON_ERROR);
}

bool CustomSettings::ApplyDetectedCrop(const std::vector<wxString>& lines)
{
    const wxString value = CropValueFromLines(wxArrayString(lines.size(), lines.data()));
    const wxString picture = AppPaths::TempFile("~temp.jpg");
    if (wxFileExists(picture))
        wxRemoveFile(picture);
    if (value.empty())
        return false;
    m_cropArgs = " -vf crop=" + value;
    return true;
}
