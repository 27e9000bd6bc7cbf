#pragma once

class TDm;

// The trainer table `Damdang`: the staff in charge of members and lessons. Registrations and members copy a
// trainer's code and name, so deleting a trainer leaves them as they are.
namespace Trainers {

// "신규": the next trainer code and a row appended with it, left in insert state for the input screen.
// False (with the conversion error shown) when no code can be computed.
bool appendNew(TDm& dm);
// "삭제", asked first; on an empty list the engine's refusal is thrown (EngineError).
bool deleteAsked(TDm& dm);

} // namespace Trainers
