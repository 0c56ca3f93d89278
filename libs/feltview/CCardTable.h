#pragma once
// The 3D card table of the card games: a scene (CSceneHandler: camera,
// lamp, moves, drawing switches) with pockets of cards and the card
// pictures.
//
// Setting one up:
//   SetCameraFOV(h, v);
//   table.Init(pockets, 4, 13, 13);       // sheet of 4 rows of 13 cards
//   table.SetCardSize(79, 123);           // one card on the sheet, pixels
//   table.SetCardDimension(0.07, 0.1);    // one card in the scene
//   table.LoadTextures("cards.bmp", "back.bmp");
//   table.m_light.SetPosition(...);       // or the four m_position values
//   table.GetActiveCamera()->SetPosition(...); ->SetRotate(...);
//   table.SetPersistent(tablePicture);    // after drawing it into the
//                                         // screen's persistent picture
// and each pass while cards move: table.Handler(); when IsAnyPolyAnim()
// says 0, RemoveAllPolygons() and go on.
//
// Card pictures. The face sheet holds the cards in rows, card (row r,
// column c) at pixel (c x width, r x height) of the sheet, with width and
// height from SetCardSize (without it: the sheet's size divided by the
// columns and rows). The last row may hold fewer cards. Card id = row x
// columns + column (so the standard sheet of 4 x 13 holds ids 0 .. 51, a
// fifth row of one card the joker, 52); kHiddenCard (100) and ids without a
// picture show the back. Any picture type the framework reads will do; the
// pictures are converted to the active screen's format when they are
// loaded, so load them after the screen mode is set. Smaller copies of
// every card are made as well, so that a card shown much smaller than its
// picture stays crisp.
//
// The drawing operations (DrawCard, DrawPocket, Redraw, RedrawPocket and the
// pocket's DrawCard, Redraw, RedrawCard; the Redraw names draw exactly as
// the Draw ones) draw cards where they lie into the screen's persistent
// picture, smoothed, with shadows as the first and second drawing switches
// say and inside the screen's clip rectangle; with the third switch they
// draw onto the screen at once as well. A card whose move is still playing
// is left out (it lands by itself). flags: 0, or kDrawScreenOnly to draw
// onto the screen alone, for this frame only.
//
// Pocket drawing order (Redraw): the pockets listed in m_pocketOrder, in
// that order, then every other pocket in number order; -1 entries are
// skipped.
//
// Owns its pockets, the loaded pictures and its camera and lamp; pockets
// that a game made and bound stay the game's.

#include <memory>
#include <unordered_set>
#include <vector>

#include "feltview/CSceneHandler.h"

class CBitmap;
class CObject;
class CPocket;

constexpr int kPocketOrderSize = 24;
constexpr long kDrawScreenOnly = 1;
// A card's corners are cut by this share of its width (its rounded corner).
constexpr double kCardCornerCut = 0.032;

class CCardTable : public CSceneHandler {
public:
    CCardTable();
    ~CCardTable() override;

    // Makes the pockets (0 or more) and records the sheet's layout: rows,
    // columns and the cards in the last row. 0 (current error) for a layout
    // that holds no card or more than 4096 pockets. Calls Exit first.
    long Init(long pockets, long rows, long columns, long lastRowCards);
    // One card on the face sheet, in pixels.
    long SetCardSize(long width, long height);
    // One card in the scene: width (x) and height (y) in scene units.
    long SetCardDimension(double x, double y);
    // Loads the face sheet and the back; the back becomes the one in use.
    // 0 (current error) when a picture cannot be read, the sheet is too
    // small for the layout, or there is no screen; the pictures loaded
    // before stay.
    long LoadTextures(const char* sheetFile, const char* backFile);
    long LoadBackTexture(const char* backFile);
    // A second back kept ready beside the one in use (tables that change
    // backs from round to round), and the two trading places: the spare
    // becomes the back in use. 0 (current error) as LoadBackTexture.
    long LoadSpareBackTexture(const char* backFile);
    long SwapBackTextures();
    // The picture the cards lie on, as drawn into the persistent picture
    // (not owned); shadows of resting cards fall only where it still shows.
    long SetPersistent(CBitmap* picture);
    CPocket* GetPocket(long number);
    long GetNumPockets() const { return static_cast<long>(m_pockets.size()); }
    // A new card object that the caller deletes: the card at row, column of
    // the face sheet (row -1: a card that shows its back on both sides),
    // showing the part u0, v0 .. u1, v1 (0 .. 1) of its face. Null (current
    // error) for a place outside the sheet.
    CObject* GetCardObj(long row, long column, double u0, double v0, double u1, double v1);
    // The face picture at row, column (the table's; in the screen's
    // format), null outside the sheet or before LoadTextures.
    CBitmap* GetCardTexture(long row, long column);
    // card: from 1. 0 (current error) for a pocket or card that does not
    // exist.
    long DrawCard(long pocket, long card, long flags);
    long DrawPocket(long pocket, long flags);
    long Redraw();
    long RedrawPocket(long pocket);
    // Drops the pockets (with their cards), the moves and the pictures.
    long Exit();

    // The back in use: the table's own after LoadTextures or
    // LoadBackTexture; a game may point it at a picture of its own in the
    // screen's format, which stays the game's.
    CBitmap* m_backTexture = nullptr;
    long m_pocketOrder[kPocketOrderSize];
    long m_sheetRows = 0;
    long m_sheetColumns = 0;
    long m_lastRowCards = 0;

    // --- for the pockets -------------------------------------------------------------
    CObject* NewCardObject(long id);
    long DrawCards(CPocket* pocket, long first, long last, long flags);
    void BindPocket(CPocket* pocket);
    void UnbindPocket(CPocket* pocket);
    // The picture of a card id (levels, largest first), empty for the back.
    const std::vector<CBitmap*>& FaceLevels(long id) const;

protected:
    void PrepareObject(CObject* object) override;

private:
    struct TPicture {
        // Owned levels, largest first.
        std::vector<std::unique_ptr<CBitmap>> owned;
        std::vector<CBitmap*> levels;
    };

    long LoadBack(const char* file, TPicture* out);
    // LoadBack once there is a screen mode to convert for (else the error
    // names `who`); out stays as it was on a failure.
    long LoadBackOnScreen(const char* who, const char* file, TPicture* out);
    bool IsCard(long id) const;
    void FreePictures();

    std::vector<std::unique_ptr<CPocket>> m_pockets;
    std::unordered_set<CPocket*> m_bound;
    std::vector<TPicture> m_faces;
    TPicture m_back;
    TPicture m_spareBack;
    std::vector<CBitmap*> m_foreignBack;
    long m_cardWidthPixels = 0;
    long m_cardHeightPixels = 0;
    double m_cardX = 0.07;
    double m_cardY = 0.1;
};
