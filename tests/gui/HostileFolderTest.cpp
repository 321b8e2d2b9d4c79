// Output folders that others can write: a second user who plants links
// while FFmpeg runs, and folders filled with entries at the next names.
#include "runner/OutputFile.h"
#include "tests/gui/FaultFixture.h"

#include <wx/filename.h>
#include <wx/time.h>

#include <csignal>
#include <iostream>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

extern char** environ;

namespace
{
// The second user: plants a link to the victim at the visible output name at
// once; then, as soon as a FFmpeg with its "-y <output>" shows in the
// process list, a link at that output when it lies in the folder, and for
// every hidden folder there, moves the folder away and puts one of its own
// in its place with a link at the output's file name. Says what it did on
// its standard output.
const char* const kAttacker = R"(out=$1; victim=$2; name=$3
ln -s "$victim" "$out/$name" && echo "planted $name"
k=0
end=$((SECONDS + 60))
while [ $SECONDS -lt $end ]; do
  for c in /proc/[0-9]*/cmdline; do
    args=()
    mapfile -d '' args < "$c" 2>/dev/null || continue
    n=${#args[@]}
    [ "$n" -gt 2 ] && [ "${args[n-2]}" = "-y" ] || continue
    target=${args[n-1]}
    case "$target" in
    "$out"/*)
      if [ ! -L "$target" ]; then rm -f "$target"; ln -s "$victim" "$target" && echo "linked $target"; fi ;;
    esac
    for d in "$out"/.*/; do
      d=${d%/}
      case "$d" in "$out/." | "$out/.." | "$out"/.moved*) continue ;; esac
      [ -e "$d/.planted" ] && continue
      k=$((k + 1))
      mv "$d" "$out/.moved$k" && mkdir -m 777 "$d" && touch "$d/.planted" &&
        ln -s "$victim" "$d/${target##*/}" && echo "replaced $d"
    done
  done
done
)";

class HostileFolder : public FaultTest
{
protected:
    // Starts the attacker as another user where the test can switch to one
    // (it runs as root), else as this user; its output goes to `log`.
    pid_t StartAttacker(const wxString& script, const wxString& victim, const wxString& name, const wxString& log)
    {
        std::vector<std::string> args;
        if (geteuid() == 0)
            args = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
        for (const wxString& a : {wxString("/bin/bash"), script, m_out->Dir(), victim, name})
            args.push_back(std::string(a.utf8_str()));
        std::vector<char*> raw;
        for (std::string& a : args)
            raw.push_back(&a[0]);
        raw.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, log.utf8_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        EXPECT_EQ(0, posix_spawn(&pid, raw[0], &actions, nullptr, raw.data(), environ));
        posix_spawn_file_actions_destroy(&actions);
        return pid;
    }
};
}

// A second user plants links at the output's names while FFmpeg runs: the
// file they point at stays as it was, and the converted file is a regular
// file of its own.
TEST_F(HostileFolder, LinksPlantedWhileFfmpegRunsAreNeverFollowed)
{
    TempFolder keep("victim");
    ASSERT_EQ(0, chmod(keep.Dir().utf8_str(), 0700));
    const wxString victim = keep.Path("notes.txt");
    WriteFile(victim, "the user's own notes");
    const wxString script = keep.Path("attacker.sh");
    WriteFile(script, kAttacker);
    ASSERT_EQ(0, chmod(keep.Dir().utf8_str(), 0755));
    ASSERT_EQ(0, chmod(victim.utf8_str(), 0600));
    // Shared and without the sticky bit: anyone may rename and remove here.
    ASSERT_EQ(0, chmod(m_out->Dir().utf8_str(), 0777));
    // FFmpeg starts a moment late, as a busy machine may start it: time for
    // the second user to see its command line before it opens its output.
    m_install->FakeTool("conv/ffmpeg", "sleep 1.5\nexec /usr/bin/ffmpeg \"$@\"");

    const wxString source = Source("song.wav", TestClip("song.wav", 2, false, true));
    const long row = Add(source, Way::Drop);
    Prepare(row, 2015); // MP3
    const wxString log = keep.Path("attacker.log");
    const pid_t attacker = StartAttacker(script, victim, "song_Converted.mp3", log);
    ASSERT_TRUE(WaitFor([&] { return Contents(log).find("planted") != std::string::npos; }, 5000));
    // The victim's folder is closed to the second user from now on.
    ASSERT_EQ(0, chmod(keep.Dir().utf8_str(), 0700));

    ConvertAndWait();
    kill(attacker, SIGKILL);
    waitpid(attacker, nullptr, 0);
    const std::string acted = Contents(log);
    EXPECT_TRUE(acted.find("linked") != std::string::npos || acted.find("replaced") != std::string::npos)
        << "no attack while FFmpeg ran: " << acted;

    EXPECT_EQ("the user's own notes", Contents(victim));
    EXPECT_EQ("finished", Cell(row, 5));
    // The planted link stays the second user's; the conversion took the
    // next name, as a regular file.
    const wxString output = m_out->Path("song_001_Converted.mp3");
    struct stat st;
    ASSERT_EQ(0, lstat(output.utf8_str(), &st)) << acted;
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ("mp3", ProbeMedia(output).audioCodec);
    ExpectIdle();
}

// A folder filled with entries at the plain and the next numbered names:
// the search for a free name gives up at its limit, and Convert says so
// instead of stalling the window.
TEST_F(HostileFolder, EveryNameTakenIsRefusedWithAMessage)
{
    ASSERT_TRUE(wxMkdir(m_out->Path("tone_Converted.mp3")));
    for (int n = 1; n < 3000; ++n)
        ASSERT_TRUE(wxMkdir(m_out->Path(wxString::Format("tone_%03d_Converted.mp3", n))));
    const long row = Add(Source("tone.wav", TestClip("tone.wav", 1, false, true)), Way::Drop);
    Prepare(row, 2015);

    // How long the window is held from the press to the refusal box (for the
    // record, not a limit of the test).
    wxLongLong held = 0;
    const wxLongLong pressed = wxGetLocalTimeMillis();
    class TimedBox : public ExpectFailureBox
    {
    public:
        TimedBox(wxLongLong pressed, wxLongLong* held)
            : ExpectFailureBox("tone", "Every name for the converted file is taken"), m_pressed(pressed), m_held(held)
        {
        }

    protected:
        int Invoke(wxDialog* dialog) const override
        {
            *m_held = wxGetLocalTimeMillis() - m_pressed;
            return ExpectFailureBox::Invoke(dialog);
        }

    private:
        wxLongLong m_pressed;
        wxLongLong* m_held;
    };
    wxTEST_DIALOG(ConvertAndWait(), TimedBox(pressed, &held));
    RecordProperty("milliseconds_to_refusal", static_cast<int>(held.GetValue()));
    std::cout << "refused after " << held.GetValue() << " ms\n";
    EXPECT_EQ("failed", Cell(row, 5));
    EXPECT_EQ(3000u, EntriesIn(m_out->Dir()).size());
    ExpectIdle();
}
