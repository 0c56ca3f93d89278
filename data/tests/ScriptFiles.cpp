/*
 * Walks a loaded resource script and records each file it names, with the file's kind and the
 * smallest picture size its uses need. CollectScriptFiles puts the script at its main chunk and
 * calls Walk, which recurses into chunks and hands down the outermost chunk's name as the section;
 * that name decides how an entry's values are read. Use and Need merge repeated uses of one path
 * into one record. The script holds a single reading position shared by all levels, so an
 * EnterChunk must be matched by ExitChunk before the loop outside it moves on.
 */
#include "ScriptFiles.h"

#include <strings.h>

#include <algorithm>

#include "corekit/CKCBL.h"

namespace {

// The strict comparison asks for at least one character before the ending, so the bare text ".bmp"
// is no match.
bool EndsWith(const std::string& s, const char* ending)
{
    const size_t n = std::char_traits<char>::length(ending);
    return s.size() > n && strcasecmp(s.c_str() + s.size() - n, ending) == 0;
}

bool Is(const char* a, const char* b)
{
    return a && strcasecmp(a, b) == 0;
}

// The first use of a path creates its record and later ones append to it, while the kind is that
// of the latest call. The reference stays valid as more paths are added, because std::map does not
// move its nodes.
TFileUse& Use(std::map<std::string, TFileUse>& files, const std::string& path, EFileKind kind, const std::string& use)
{
    TFileUse& f = files[path];
    f.kind = kind;
    f.uses.push_back(use);
    return f;
}

void Need(TFileUse& f, long width, long height)
{
    f.minWidth = std::max(f.minWidth, width);
    f.minHeight = std::max(f.minHeight, height);
}

// A piece x, y, w, h from values `first` on; -1 sizes take the whole picture.
bool Piece(CKCBL& script, long first, TFileUse& f)
{
    long r[4];
    for (long i = 0; i < 4; ++i)
        if (!script.GetLong(first + i, &r[i]))
            return false;
    // With either size at -1 the record keeps what it had, 1 x 1 at the least. Otherwise the far
    // corner counts: 36, 4, 12, 10 needs 48 x 14.
    if (r[2] != -1 && r[3] != -1)
        Need(f, r[0] + r[2], r[1] + r[3]);
    return true;
}

void Walk(CKCBL& script, const std::string& section, std::map<std::string, TFileUse>& files,
          std::vector<std::string>& problems)
{
    for (long more = script.FirstItem(); more; more = script.NextItem(0)) {
        if (script.IsComment())
            continue;
        const char* keyword = script.GetKeyword();
        if (script.ItemType() == 2) {
            const char* name = script.GetString(0);
            if (Is(section.c_str(), "Bitmaps") && name) {
                // A sheet: the chunk names the picture, its items the pieces.
                const std::string file = name;
                script.EnterChunk();
                // A sheet without items leaves no record, since Use is called only for its pieces.
                for (long item = script.ItemExists(); item; item = script.NextItem(0)) {
                    if (script.IsComment())
                        continue;
                    TFileUse& f = Use(files, file, EFileKind::Picture, "Bitmaps sheet: " + std::string(script.GetKeyword()));
                    if (!Piece(script, 0, f))
                        problems.push_back(file + ": the piece " + script.GetKeyword() + " lacks x, y, w, h");
                }
                script.ExitChunk();
                continue;
            }
            script.EnterChunk();
            // Only the outermost name becomes the section, so an entry in a chunk Deep inside Data
            // is still reported under Data.
            Walk(script, section.empty() && name ? name : section, files, problems);
            script.ExitChunk();
            continue;
        }
        const char* first = script.GetString(0);
        if (Is(section.c_str(), "Bitmaps") && first) {
            TFileUse& f = Use(files, first, EFileKind::Picture, std::string("Bitmaps: ") + keyword);
            if (!Piece(script, 1, f))
                problems.push_back(std::string(first) + ": the bitmap " + keyword + " lacks x, y, w, h");
            continue;
        }
        if (Is(section.c_str(), "Animations") && first) {
            TFileUse& f = Use(files, first, EFileKind::Picture, std::string("Animations: ") + keyword);
            long w = 0, h = 0, frames = 0, perRow = 0;
            // The perRow test also guards the division below. Ten 16 x 16 frames, four a row, need
            // min(10, 4) * 16 = 64 across and (10 + 3) / 4 = 3 rows, 48 down. An entry that fails
            // here keeps its record, so the file is still checked.
            if (!script.GetLong(4, &w) || !script.GetLong(5, &h) || !script.GetLong(6, &frames)
                || !script.GetLong(7, &perRow) || perRow < 1 || frames < 1)
                problems.push_back(std::string(first) + ": the animation " + keyword + " lacks its frame numbers");
            else
                Need(f, std::min(frames, perRow) * w, (frames + perRow - 1) / perRow * h);
            continue;
        }
        if (Is(section.c_str(), "Palette") && first) {
            Use(files, first, EFileKind::Picture, std::string("Palette: ") + keyword);
            continue;
        }
        if (Is(section.c_str(), "Fonts") && first) {
            Use(files, first, EFileKind::Font, std::string("Fonts: ") + keyword);
            continue;
        }
        for (long i = 0; i < script.GetNumStrings(); ++i) {
            if (script.GetDataType(i) != 2)
                continue;
            const std::string value = script.GetString(i);
            const EFileKind kind = KindOfFile(value);
            if (kind != EFileKind::Other)
                Use(files, value, kind, (section.empty() ? std::string() : section + ": ") + keyword);
        }
    }
}

} // namespace

EFileKind KindOfFile(const std::string& path)
{
    // Text with a blank in it is taken for prose, even when it ends like a file name. Entries of
    // the four named sections do not pass through here.
    if (path.find_first_of(" \t") != std::string::npos)
        return EFileKind::Other;
    for (const char* e : {".bmp", ".jpg", ".jpeg"})
        if (EndsWith(path, e))
            return EFileKind::Picture;
    for (const char* e : {".wav"})
        if (EndsWith(path, e))
            return EFileKind::Sound;
    for (const char* e : {".mid", ".midi", ".xmi", ".mp3"})
        if (EndsWith(path, e))
            return EFileKind::Music;
    if (EndsWith(path, ".xbf"))
        return EFileKind::Font;
    return EFileKind::Other;
}

void CollectScriptFiles(CKCBL& script, std::map<std::string, TFileUse>& files, std::vector<std::string>& problems)
{
    script.RestartMode(0);
    script.MainChunk();
    Walk(script, "", files, problems);
    // The walk leaves the script back at its main chunk and in restart mode 1, whatever the mode
    // was before the call.
    script.MainChunk();
    script.RestartMode(1);
}
