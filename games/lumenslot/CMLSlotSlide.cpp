#include "CMLSlotSlide.h"

#include <cmath>

namespace {

constexpr float kAngleStep = 0.02f;
constexpr float kPi = 3.1415927f;
constexpr long kMaxHeight = 1000;
// The sine reaches this far past the height so that the top is reached.
constexpr long kOvershoot = 4;

} // namespace

void CMLSlotSlide::SetHeight(long height)
{
    m_height = height >= 0 && height <= kMaxHeight ? height : 0;
}

CMLSlotSlide::EEvent CMLSlotSlide::Start()
{
    switch (m_state) {
    case EState::kUp:
        return EEvent::kUp;
    case EState::kSinking:
        // Up again from the offset where the windows stand.
        m_angle = std::asin(static_cast<float>(m_offset) / static_cast<float>(m_height + kOvershoot));
        break;
    case EState::kIdle:
        m_angle = 0.0f;
        m_offset = 0;
        break;
    case EState::kRising:
        break;
    }
    m_state = EState::kRising;
    return EEvent::kNone;
}

CMLSlotSlide::EEvent CMLSlotSlide::Tick()
{
    const float reach = static_cast<float>(m_height + kOvershoot);
    if (m_state == EState::kRising) {
        m_angle += kAngleStep;
        m_offset = static_cast<long>(std::sin(m_angle) * reach);
        if (m_offset > m_height) {
            m_offset = m_height;
            m_angle = kPi;
            m_state = EState::kUp;
            return EEvent::kUp;
        }
    } else if (m_state == EState::kSinking) {
        m_angle += kAngleStep;
        // Past pi the sine is negative: the windows come down.
        m_offset = m_height + static_cast<long>(std::sin(m_angle) * reach);
        if (m_offset <= 1) {
            m_offset = 0;
            m_angle = 0.0f;
            m_state = EState::kIdle;
            return EEvent::kDown;
        }
    }
    return EEvent::kNone;
}

void CMLSlotSlide::Return()
{
    if (m_state == EState::kUp)
        m_state = EState::kSinking;
}
