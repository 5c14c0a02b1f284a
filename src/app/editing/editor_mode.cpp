/*
 * Decides which kind of mode an event leads to, and finds the block in hand in whatever mode holds
 * it. nextMode looks only at kinds, so the caller fills in the new mode's contents. blockInHand
 * reads HoldingBlock's block or, while a file is asked for, the block Asking keeps.
 */
#include "app/editing/editor_mode.h"

ModeKind nextMode(ModeKind from, ModeEvent event) {
    using K = ModeKind;
    using E = ModeEvent;
    // While a file is asked for, only its end changes anything.
    if (from == K::Asking) {
        // Every other event, Ask and TakeBlock included, leaves Asking as it is, so a block the
        // clipboard brings in now cannot take the hand from the asking.
        if (event == E::AskingEnded) return K::Resting;
        return event == E::AskingEndedWithBlock ? K::HoldingBlock : from;
    }
    // Ask and TakeBlock work from every other kind, even in the middle of a gesture, before the
    // table below is looked at.
    if (event == E::Ask) return K::Asking;
    if (event == E::TakeBlock) return K::HoldingBlock;
    switch (from) {
    case K::Idle:
        switch (event) {
        case E::Press: return K::Editing;
        case E::ShiftPress: return K::Rectangle;
        case E::ControlPress: return K::Selecting;
        case E::AltPress:
        case E::PressRefused: return K::Resting;
        default: return from;
        }
    case K::Editing:
        switch (event) {
        case E::Release: return K::Idle;
        case E::Interrupt: return K::Resting;
        default: return from;
        }
    case K::Rectangle:
        switch (event) {
        case E::Release: return K::Idle;
        case E::OtherButton:
        case E::Interrupt: return K::Resting;
        default: return from;
        }
    case K::Selecting:
        switch (event) {
        case E::Release: return K::Idle;
        case E::Interrupt:
        case E::EscapeDropsSelection: return K::Resting;
        default: return from;
        }
    // A resting mode ignores presses: Resting with Press stays Resting, and only Release frees the
    // buttons.
    case K::Resting: return event == E::Release ? K::Idle : from;
    case K::HoldingBlock:
        switch (event) {
        case E::RightPress:
        case E::EscapeDropsBlock: return K::Resting;
        default: return from;
        }
    case K::Asking: break;
    }
    return from;
}

const TownBlock* blockInHand(const Mode& mode) {
    if (const auto* holding = std::get_if<modes::HoldingBlock>(&mode)) return &holding->block;
    if (const auto* asking = std::get_if<modes::Asking>(&mode); asking != nullptr && asking->heldBlock)
        return &*asking->heldBlock;
    return nullptr;
}
