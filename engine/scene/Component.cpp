/*
 * Carries out the parts of a component that depend on its object, the world or the routine
 * scheduler. Enabling reaches the world's hooks only while the object is in the world and active,
 * and messages go through the owning object.
 */
#include "engine/scene/Component.h"

#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"

namespace wr {

Component::~Component() = default;

Transform& Component::GetTransform() const { return m_object->GetTransform(); }
const std::string& Component::GetName() const { return m_object->GetName(); }

bool Component::IsActiveAndEnabled() const { return m_enabled && m_object && m_object->IsActiveInHierarchy() && !m_destroying; }

void Component::SetEnabled(bool on) {
    if (m_enabled == on) return;
    m_enabled = on;
    // Before the object joins the world only the flag changes, which lets the loader set "enabled"
    // on a component that has no object yet.
    if (!m_object || !m_object->InWorld() || !m_object->IsActiveInHierarchy()) return;
    if (on)
        World::Get().ActivateComponent(this);
    else
        World::Get().DeactivateComponent(this);
}

RoutineHandle Component::StartRoutine(Routine r) {
    WR_FAIL_IF_V(!m_object || !m_object->IsActiveInHierarchy() || m_destroying, 0, "routine not started: {} on {} is inactive",
                 TypeName(), m_object ? m_object->GetName() : "?");
    if (!m_routines) m_routines = std::make_unique<std::vector<RoutineHandle>>();
    return RoutineScheduler::Instance().Start(std::move(r), this, m_routines.get());
}

void Component::StopRoutine(RoutineHandle h) {
    // A handle missing from this component's own list is ignored, so one component cannot stop
    // another's routine.
    if (m_routines && std::find(m_routines->begin(), m_routines->end(), h) != m_routines->end())
        RoutineScheduler::Instance().Stop(h);
}

void Component::StopAllRoutines() {
    if (!m_routines || m_routines->empty()) return;
    // The scheduler was given a pointer to this list, so the loop walks a copy that a stop cannot
    // change under it.
    auto ids = *m_routines;
    for (RoutineHandle h : ids) RoutineScheduler::Instance().Stop(h);
}

void Component::SendMessage(const std::string& msg, const MessageArg& arg) const {
    if (m_object) m_object->SendMessage(msg, arg);
}

void Component::BroadcastMessage(const std::string& msg, const MessageArg& arg) const {
    if (m_object) m_object->BroadcastMessage(msg, arg);
}

}  // namespace wr
