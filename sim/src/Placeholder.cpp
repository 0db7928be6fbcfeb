// Keeps the simulator library non-empty until its sources arrive.
namespace handset_sim { int placeholder() { return 0; } }
