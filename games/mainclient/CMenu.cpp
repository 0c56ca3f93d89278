/*
 * Turns the game list file into sorted records and answers look-ups on them. LoadGames empties
 * both lists and passes each "Game" chunk to ReadGame, which fills a record, marks it installed or
 * not, has LoadPictures cut its bitmaps and gives the result to Insert. m_games and m_previews run
 * in parallel, so one index serves both; m_current and m_currentPreview are such indices and stay
 * -1 until SelectGame sets them. Text and records handed out point into the list and last only
 * until the next LoadGames clears it.
 */
#include "CMenu.h"

#include <cstring>
#include <new>
#include <string>

#include "CAlertMessage.h"
#include "corekit/CKCBL.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/ansi/xWorkFolder.h"
#include "corekit/base/CScreenBase.h"
#include "corekit/gui/CDialog.h"
#include "corekit/xErrorf.h"

namespace {

// Copies the item's first value, cut to the buffer: the installer reads the
// same file into buffers of its own sizes.
long ReadText(CKCBL& file, const char* item, char* buffer, long size)
{
    // A missing item leaves the buffer as it was, so callers zero theirs first and an optional
    // item then reads as empty.
    if (!file.FindItem(item))
        return 0;
    const char* value = file.GetString(0);
    if (!value)
        return 0;
    // strncpy writes no end mark when the value fills the space, hence the explicit zero: a
    // 60-character name in a 50-byte buffer keeps 49 characters.
    std::strncpy(buffer, value, static_cast<size_t>(size - 1));
    buffer[size - 1] = 0;
    return 1;
}

// Reads one number, or two when b is given. If the second is missing the result is 0, though *a
// has already been written.
long ReadLongs(CKCBL& file, const char* item, long* a, long* b)
{
    if (!file.FindItem(item))
        return 0;
    if (!file.GetLong(0, a))
        return 0;
    return b ? file.GetLong(1, b) : 1;
}

// Cuts a width x height piece out of source, starting at column x of its top row, into a bitmap of
// its own, so the source can go afterwards. Without an active screen the piece stays 24-bit RGB.
long MakePicture(CBitmap& picture, CBitmap* source, long x, long width, long height)
{
    if (!picture.CreateRGB(width, height, 24, 8, 8, 8, 16, 8, 0, 0))
        return 0;
    picture.Blt(source, x, 0, 0, 0, width, height, 0, 0, 0);
    if (glb->activeScreen && !glb->activeScreen->MakeScreenBitmap(&picture, 0))
        return 0;
    return 1;
}

}

CMenu::CMenu() = default;

CMenu::~CMenu()
{
    // Timers stop before anything else is torn down, so TimerHandler cannot run on a menu that is
    // partly gone.
    RemoveAllTimers();
    m_mover.Exit();
    if (m_gamesWindow)
        m_gamesWindow->Destroy();
}

std::vector<std::string> CMenu::ListNames(const char* fileName)
{
    std::vector<std::string> names;
    CKCBL file;
    if (!fileName || !file.Load(fileName))
        return names;
    file.MainChunk();
    file.RestartMode(0);
    if (!file.FirstItem())
        return names;
    while (file.FindSubChunk("Game")) {
        if (file.EnterChunk()) {
            char name[kGameTextSize] = {};
            // The module is read into the same buffer only to prove it is there; the name then
            // overwrites it. A game lacking either is left out. The cut to 49 characters matches
            // ReadGame's, so long names still compare equal.
            if (ReadText(file, "module", name, kGameTextSize) && ReadText(file, "name", name, kGameTextSize))
                names.emplace_back(name);
            file.ExitChunk();
        }
        if (!file.NextItem(0))
            break;
    }
    return names;
}

long CMenu::LoadGames(const char* fileName, const std::vector<std::string>* names, const char* alert)
{
    m_alert.reset(new (std::nothrow) CAlertMessage());
    if (!m_alert)
        return xErrorf("CMenu::LoadGames: Out of memory");
    m_alertText = alert ? alert : "";
    // ReadGame dereferences names whenever validation is on, so a null list must be stopped here.
    // An empty list is accepted and marks no game as installed.
    if (!glb->skipValidation && !names)
        return xErrorf("CMenu::LoadGames: No list of installed games");
    CKCBL file;
    if (!fileName || !file.Load(fileName))
        return xErrorf("CMenu::LoadGames: Unable to load %s", fileName ? fileName : "(null)");
    file.MainChunk();
    file.RestartMode(1);
    m_iconPreMode = 0;
    if (file.FindSubChunk("General") && file.EnterChunk()) {
        long mode = 0;
        if (file.GetItem("iconPreMode", KLONG, &mode, KEND))
            m_iconPreMode = mode;
        file.ExitChunk();
    }
    // The old games go only once the new file has loaded, so a failure before this point keeps
    // them. A failure in a later chunk leaves the list with just the games read so far.
    m_games.clear();
    m_previews.clear();
    m_current = -1;
    m_currentPreview = -1;
    file.MainChunk();
    file.RestartMode(0);
    if (file.FirstItem()) {
        while (file.FindSubChunk("Game")) {
            if (!file.EnterChunk())
                return xErrorf("CMenu::LoadGames: Unable to enter a game");
            const long ok = ReadGame(file, names);
            file.ExitChunk();
            if (!ok)
                return 0;
            if (!file.NextItem(0))
                break;
        }
    }
    UpdateFlags();
    return 1;
}

long CMenu::ReadGame(CKCBL& file, const std::vector<std::string>* names)
{
    auto game = std::make_unique<TGameInfo>();
    auto preview = std::make_unique<TGamePreview>();
    char iconFile[kGamePathSize] = {};
    char previewFile[kGamePathSize] = {};
    long previewWidth = 0, previewHeight = 0;
    // The module comes first because the later error messages use it to name the game.
    if (!ReadText(file, "module", game->module, kGameTextSize))
        return xErrorf("CMenu::LoadGames: Missing \"module\"");
    if (!ReadText(file, "name", game->name, kGameTextSize))
        return xErrorf("CMenu::LoadGames: Missing \"name\" of %s", game->module);
    if (!ReadLongs(file, "id", &game->id, nullptr))
        return xErrorf("CMenu::LoadGames: Missing \"id\" of %s", game->module);
    if (!ReadText(file, "respath", game->resPath, kGamePathSize))
        return xErrorf("CMenu::LoadGames: Missing \"respath\" of %s", game->module);
    if (!ReadLongs(file, "order", &game->order, nullptr))
        return xErrorf("CMenu::LoadGames: Missing \"order\" of %s", game->module);
    if (!ReadLongs(file, "mode", &game->mode, nullptr))
        return xErrorf("CMenu::LoadGames: Missing \"mode\" of %s", game->module);
    if (game->mode < 0 || game->mode > 2)
        return xErrorf("CMenu::LoadGames: Unknown mode %ld of %s", game->mode, game->module);
    if (!ReadText(file, "iconbm", iconFile, kGamePathSize))
        return xErrorf("CMenu::LoadGames: Missing \"iconbm\" of %s", game->module);
    if (!ReadLongs(file, "iconsize", &game->iconWidth, &game->iconHeight))
        return xErrorf("CMenu::LoadGames: Missing \"iconsize\" of %s", game->module);
    if (game->mode == 1) {
        if (!ReadText(file, "iconPreView", previewFile, kGamePathSize))
            return xErrorf("CMenu::LoadGames: Missing \"iconPreView\" of %s", game->module);
        if (!ReadLongs(file, "iconPreSize", &previewWidth, &previewHeight))
            return xErrorf("CMenu::LoadGames: Missing \"iconPreSize\" of %s", game->module);
    }
    ReadText(file, "Showname", game->showName, kGameTextSize);

    if (glb->skipValidation) {
        game->available = 1;
    } else {
        // The match is exact, including case, and is made on the name, not on the module or id.
        for (const std::string& name : *names)
            if (name == game->name)
                game->available = 1;
    }
    // Pictures are loaded for installed games only; the others keep null pictures. With validation
    // on, a picture failure ends the whole load.
    if (game->available
        && !LoadPictures(*game, *preview, iconFile, game->mode == 1 ? previewFile : nullptr, previewWidth,
                         previewHeight)) {
        if (!glb->skipValidation)
            return 0;
        // Without the file check every game counts as installed; one whose
        // files are not here is not offered, and the log names it, rather
        // than the whole menu failing without a word.
        const char* reason = glb->error.GetError(nullptr);
        xWriteProgramLog((std::string("CMenu::LoadGames: ") + game->name + " is not offered: "
                             + (reason && *reason ? reason : "its files are missing"))
                             .c_str());
        glb->error.Clear();
        game->available = 0;
        for (auto& part : game->parts)
            part.reset();
        // These pointers refer to the parts just freed, so they must be cleared with them.
        for (CBitmap*& picture : game->pictures)
            picture = nullptr;
        preview = std::make_unique<TGamePreview>();
    }
    Insert(std::move(game), std::move(preview));
    return 1;
}

long CMenu::LoadPictures(TGameInfo& game, TGamePreview& preview, const char* iconFile, const char* previewFile,
                         long previewWidth, long previewHeight)
{
    // Mode 2 files hold three pictures side by side, other modes two. With an icon size of 100 x
    // 80, mode 2 needs a bitmap of at least 300 x 80 and cuts at x = 0, 100 and 200.
    const long parts = game.mode == 2 ? 3 : 2;
    const long w = game.iconWidth;
    const long h = game.iconHeight;
    if (w <= 0 || h <= 0 || w > 4096 || h > 4096)
        return xErrorf("CMenu::LoadGames: Bad icon size of %s", game.module);
    CBitmap source;
    if (!source.Load(iconFile, 0))
        return xErrorf("CMenu::LoadGames: Unable to load %s", iconFile);
    if (static_cast<long>(source.width) < parts * w || static_cast<long>(source.height) < h)
        return xErrorf("CMenu::LoadGames: %s is smaller than %ld pictures of %ld x %ld", iconFile, parts, w, h);
    for (long i = 0; i < parts; ++i) {
        game.parts[i].reset(new (std::nothrow) CBitmap());
        if (!game.parts[i] || !MakePicture(*game.parts[i], &source, i * w, w, h))
            return xErrorf("CMenu::LoadGames: Unable to make the pictures of %s", game.module);
    }
    CBitmap** p = game.pictures;
    p[0] = game.parts[0].get();
    p[1] = game.parts[1].get();
    // With no third picture the highlight borrows the pressed one, and disabled always borrows the
    // released one. The pointers survive Insert, since moving the unique_ptr leaves the record
    // where it is.
    p[2] = parts == 3 ? game.parts[2].get() : game.parts[1].get();
    p[3] = game.parts[0].get();
    if (previewFile) {
        if (previewWidth <= 0 || previewHeight <= 0 || previewWidth > 4096 || previewHeight > 4096)
            return xErrorf("CMenu::LoadGames: Bad preview size of %s", game.module);
        CBitmap picture;
        if (!picture.Load(previewFile, 0))
            return xErrorf("CMenu::LoadGames: Unable to load %s", previewFile);
        if (static_cast<long>(picture.width) < previewWidth || static_cast<long>(picture.height) < previewHeight)
            return xErrorf("CMenu::LoadGames: %s is smaller than %ld x %ld", previewFile, previewWidth, previewHeight);
        preview.picture.reset(new (std::nothrow) CBitmap());
        if (!preview.picture || !MakePicture(*preview.picture, &picture, 0, previewWidth, previewHeight))
            return xErrorf("CMenu::LoadGames: Unable to make the preview of %s", game.module);
        preview.width = previewWidth;
        preview.height = previewHeight;
    }
    return 1;
}

// Keeps installed games in front, by rising order. With installed orders 10 and 20 followed by one
// uninstalled game, a new installed 15 goes to index 1, another 20 to index 2 behind its equal,
// and an uninstalled game also to index 2, ahead of the other uninstalled one.
void CMenu::Insert(std::unique_ptr<TGameInfo> game, std::unique_ptr<TGamePreview> preview)
{
    size_t at = 0;
    for (; at < m_games.size(); ++at) {
        const TGameInfo& other = *m_games[at];
        if (!other.available || (game->available && other.order > game->order))
            break;
    }
    m_games.insert(m_games.begin() + static_cast<long>(at), std::move(game));
    m_previews.insert(m_previews.begin() + static_cast<long>(at), std::move(preview));
}

// n counts from 1, so 3 selects index 2. Checking against the installed count is enough because
// Insert keeps those games in front. Selecting a game of another mode than 1 leaves the previous
// preview current.
long CMenu::SelectGame(long n)
{
    if (n < 1 || n > GetGameCount())
        return 0;
    m_current = n - 1;
    if (m_games[static_cast<size_t>(m_current)]->mode == 1)
        m_currentPreview = m_current;
    return 1;
}

long CMenu::GetGameCount() const
{
    long count = 0;
    for (const auto& game : m_games)
        count += game->available ? 1 : 0;
    return count;
}

// The bound is the whole list, so uninstalled games can be fetched too; the -1 of "nothing
// selected" gives null.
const TGameInfo* CMenu::GetGame(long index) const
{
    if (index < 0 || index >= static_cast<long>(m_games.size()))
        return nullptr;
    return m_games[static_cast<size_t>(index)].get();
}

const TGameInfo* CMenu::GetCurrentGame() const
{
    return GetGame(m_current);
}

const char* CMenu::GetGameName(long id) const
{
    for (const auto& game : m_games)
        if (game->id == id)
            return game->name;
    return nullptr;
}

// Falls back to the plain name when the file gave no "Showname". Uninstalled games are found as
// well.
const char* CMenu::GetShowName(long id) const
{
    for (const auto& game : m_games)
        if (game->id == id)
            return game->showName[0] ? game->showName : game->name;
    return nullptr;
}

const char* CMenu::GetModule(long id) const
{
    // Id 0 stands for the selected game, which needs no installed check because SelectGame accepts
    // no other. A given id yields null when its game is not installed.
    if (id == 0) {
        const TGameInfo* game = GetCurrentGame();
        return game ? game->module : nullptr;
    }
    for (const auto& game : m_games)
        if (game->id == id)
            return game->available ? game->module : nullptr;
    return nullptr;
}

const char* CMenu::GetResPath() const
{
    const TGameInfo* game = GetCurrentGame();
    return game ? game->resPath : nullptr;
}

// The position counts from 0, while SelectGame counts from 1. An unknown id gives 0, the same
// answer as for the first game.
long CMenu::GetGamePosition(long id) const
{
    for (size_t i = 0; i < m_games.size(); ++i)
        if (m_games[i]->id == id)
            return static_cast<long>(i);
    return 0;
}
