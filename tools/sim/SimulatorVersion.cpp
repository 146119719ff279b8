// Placeholder translation unit so the simulator library has a body until the device arrives.
namespace brevlo_sim {
int Version() { return 1; }
} // namespace brevlo_sim
