#pragma once
// The picture of one video poker machine's five cards on the card table
// (feltview): five pockets of one card each, standing on the machine's
// screen, and the thirty turn moves built once from the script, one per
// view (0 left, 1 middle, 2 right), card and turn (0 ends face down, 1 face
// up). A card about to turn is first cleared from the persistent picture
// with the part of the table's background under it, so that its old side
// does not show behind it while it turns; a card put at the end of its turn
// at once is drawn as it is (after a view change the whole background is
// drawn first).
//
// Script items of the "Data" chunk (all required):
//   CARD3DPOS, CARD3DPOSLEFT, CARD3DPOSRIGHT, CARD3DOFFSET  x, y, z each
//   CARDWIDTH, CARDHEIGHT    one card on the face sheet, pixels
//   CARDX, CARDY             one card in the scene
//   TURNSPEED                frames of one turn
//   CAMERAX0 .. CAMERAROTZ0  the camera's place and turn
//   HFOV, VFOV               the field of view
//   TURNCARDDELAY            ms between the starts of two card turns
//   CardTilt                 degrees the cards lean back
//   DefaultTurn              1: the cards rest face up
// and the strings 10310 (face sheet) and 10311 (back).
//
// Ownership: the card table, its pockets and the moves are the picture's;
// the background is the client table's (lent, asked for at each turn).

#include <functional>
#include <memory>
#include <vector>

#include "CQFCards.h"
#include "feltview/CCardTable.h"

class C3DMove;
class C3DMoveList;
class CBitmap;
class CResData;

class CQFFeltCards : public CQFCardPicture {
public:
    static constexpr long kViews = 3;
    static constexpr long kTurns = 2;

    // The background under the cards, null while there is none.
    explicit CQFFeltCards(std::function<CBitmap*()> background);
    ~CQFFeltCards() override;
    CQFFeltCards(const CQFFeltCards&) = delete;
    CQFFeltCards& operator=(const CQFFeltCards&) = delete;

    // 1, or 0 with the reason (the missing item, the pictures).
    long Create(CResData* script);

    long GetDefaultTurn() const { return m_defaultTurn; }
    unsigned long GetTurnDelay() const { return m_turnDelay; }
    long GetTurnFrames() const { return m_turnFrames; }
    long GetCardId(long card);
    CCardTable& Table() { return m_table; }

    // CQFCardPicture
    void SetCard(long card, long id) override;
    void StartTurn(long card, long set, long turn) override;
    void DrawTurned(long card, long set, long turn) override;
    long IsAnyTurning() override;
    void Frame() override;
    void ClearView() override;

private:
    long BuildMoves();
    C3DMoveList* Moves(long set, long card, long turn);
    CObject* CardObject(long card);
    void ClearUnder(long card);
    // The turn's move played on the card, or the card put at its end at once.
    void PlayTurn(long card, long set, long turn, bool animate);

    std::function<CBitmap*()> m_background;
    CCardTable m_table;
    std::vector<std::unique_ptr<C3DMove>> m_moves;
    std::vector<std::unique_ptr<C3DMoveList>> m_lists;
    double m_pos[kViews][3] = {};
    double m_offset[3] = {};
    long m_turnFrames = 1;
    long m_defaultTurn = 0;
    unsigned long m_turnDelay = 100;
    long m_tilt = 0;
    long m_created = 0;
};
