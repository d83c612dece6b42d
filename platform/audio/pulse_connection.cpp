/*
 * Talks to the sound server through PulseAudio's asynchronous client API and makes each request
 * look like a plain blocking call. A request hands the library a callback and a pointer to a reply
 * on the caller's stack, then turns the main loop until the operation is no longer running. There
 * is no thread behind the loop: callbacks run inside the dispatch step, on the calling thread, so
 * the replies need no lock. A connection is handed out only once its context is ready.
 */
#include "platform/audio/pulse_connection.h"

#include <pulse/pulseaudio.h>

#include <chrono>

namespace vz {
namespace {

constexpr auto kAnswerTime = std::chrono::seconds(2);

std::string ServerError(pa_context* context, const char* what) {
  return std::string(what) + ": " + pa_strerror(pa_context_errno(context));
}

// Filled in by a request's callback. It starts out as a failure, so an operation that ends without
// its callback having run counts as failed.
struct Reply {
  bool success = false;
  std::uint32_t index = PA_INVALID_INDEX;
};

// The library takes plain C callbacks, which cannot capture, so the caller's vector reaches them
// through this, passed as the void pointer.
template <class Item>
struct ListReply {
  std::vector<Item>* items = nullptr;
};

}  // namespace

struct PulseConnection::State {
  pa_mainloop* loop = nullptr;
  pa_context* context = nullptr;

  ~State() {
    // The context was created on the loop's API, so it has to go before the loop is freed. Either
    // may be null when Open gave up halfway.
    if (context) {
      pa_context_disconnect(context);
      pa_context_unref(context);
    }
    if (loop) pa_mainloop_free(loop);
  }

  // Turns the loop until `done` holds; false, with `error` set, when the connection breaks or the
  // server has not answered in time.
  template <class Done>
  bool RunUntil(Done done, const char* what, std::string& error) {
    // Fixed once, before the first turn, so that a server sending a trickle of events cannot
    // stretch the wait. If half a second has gone by, the next poll may last at most 1,500,000
    // microseconds.
    const auto deadline = std::chrono::steady_clock::now() + kAnswerTime;
    while (!done()) {
      const pa_context_state_t state = pa_context_get_state(context);
      if (state == PA_CONTEXT_FAILED || state == PA_CONTEXT_TERMINATED) {
        error = ServerError(context, what);
        return false;
      }
      const auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) {
        error = std::string(what) + ": the sound server did not answer";
        return false;
      }
      // One turn of the loop in its three steps, used instead of pa_mainloop_iterate because
      // prepare takes a timeout, in microseconds. The two-second limit fits its int.
      if (pa_mainloop_prepare(loop, static_cast<int>(left.count())) < 0 || pa_mainloop_poll(loop) < 0 ||
          pa_mainloop_dispatch(loop) < 0) {
        error = std::string(what) + ": the connection to the sound server broke";
        return false;
      }
    }
    return true;
  }

  // Waits for one operation to finish (or be given up, which cancels it).
  bool Finish(pa_operation* operation, const char* what, std::string& error) {
    // The library returns no operation when the request could not even be sent; the reason is then
    // on the context.
    if (!operation) {
      error = ServerError(context, what);
      return false;
    }
    const bool finished =
        RunUntil([operation] { return pa_operation_get_state(operation) != PA_OPERATION_RUNNING; }, what, error);
    // The callback's pointer leads into the caller's stack frame, which is gone soon after this
    // returns. Cancelling makes sure that a late answer does not write there.
    if (!finished) pa_operation_cancel(operation);
    pa_operation_unref(operation);
    return finished;
  }

  // For requests answered with a yes or no: the operation has to finish and its callback has to
  // have reported success. An operation that finished with a refusal takes its message from the
  // context's last error.
  bool Succeeded(pa_operation* operation, const Reply& reply, const char* what, std::string& error) {
    if (!Finish(operation, what, error)) return false;
    if (!reply.success) error = ServerError(context, what);
    return reply.success;
  }
};

PulseConnection::PulseConnection(std::unique_ptr<State> state) : state_(std::move(state)) {}
PulseConnection::~PulseConnection() = default;

std::unique_ptr<PulseConnection> PulseConnection::Open(const std::string& server, const std::string& clientName,
                                                       std::string& error) {
  auto state = std::make_unique<State>();
  state->loop = pa_mainloop_new();
  if (!state->loop) {
    error = "the sound server's client could not start";
    return nullptr;
  }
  state->context = pa_context_new(pa_mainloop_get_api(state->loop), clientName.c_str());
  if (!state->context) {
    error = "the sound server's client could not start";
    return nullptr;
  }
  // Only starts connecting; the handshake proceeds as the loop is turned below. A null server name
  // selects the client settings' default, which an empty string would not say as clearly.
  if (pa_context_connect(state->context, server.empty() ? nullptr : server.c_str(), PA_CONTEXT_NOAUTOSPAWN,
                         nullptr) < 0) {
    error = ServerError(state->context, "Cannot connect to the sound server");
    return nullptr;
  }
  pa_context* context = state->context;
  if (!state->RunUntil([context] { return pa_context_get_state(context) == PA_CONTEXT_READY; },
                       "Cannot connect to the sound server", error))
    return nullptr;
  // The constructor is private, so std::make_unique cannot reach it.
  return std::unique_ptr<PulseConnection>(new PulseConnection(std::move(state)));
}

bool PulseConnection::LoadModule(const std::string& name, const std::string& argument, std::uint32_t& index,
                                 std::string& error) {
  // The reply may live on the stack because Succeeded returns only after the operation has
  // finished or been cancelled. The caller's index is written on success alone.
  Reply reply;
  auto* operation = pa_context_load_module(
      state_->context, name.c_str(), argument.c_str(),
      [](pa_context*, std::uint32_t idx, void* data) {
        auto* r = static_cast<Reply*>(data);
        r->index = idx;
        r->success = idx != PA_INVALID_INDEX;
      },
      &reply);
  if (!state_->Succeeded(operation, reply, ("Cannot load " + name).c_str(), error)) return false;
  index = reply.index;
  return true;
}

bool PulseConnection::UnloadModule(std::uint32_t index, std::string& error) {
  Reply reply;
  // The server's answer is a flag here, nonzero for done, where loading a module answers with an
  // index.
  auto* operation = pa_context_unload_module(
      state_->context, index, [](pa_context*, int ok, void* data) { static_cast<Reply*>(data)->success = ok != 0; },
      &reply);
  return state_->Succeeded(operation, reply, "Cannot unload a module", error);
}

bool PulseConnection::ListModules(std::vector<Module>& modules, std::string& error) {
  modules.clear();
  ListReply<Module> reply{&modules};
  auto* operation = pa_context_get_module_info_list(
      state_->context,
      [](pa_context*, const pa_module_info* info, int eol, void* data) {
        // The callback runs once for each module and once more with eol set, when there is no
        // entry to read.
        if (eol || !info) return;
        // The strings belong to the library and last only for the callback, so they are copied; a
        // null one becomes empty.
        static_cast<ListReply<Module>*>(data)->items->push_back(
            {info->index, info->name ? info->name : "", info->argument ? info->argument : ""});
      },
      &reply);
  return state_->Finish(operation, "Cannot list the modules", error);
}

bool PulseConnection::ListSources(std::vector<Source>& sources, std::string& error) {
  sources.clear();
  ListReply<Source> reply{&sources};
  auto* operation = pa_context_get_source_info_list(
      state_->context,
      [](pa_context*, const pa_source_info* info, int eol, void* data) {
        if (eol || !info) return;
        // The library's marker for no owner is translated to kNoIndex, so callers need not include
        // its headers. A source counts as a monitor when it names a sink it listens to.
        static_cast<ListReply<Source>*>(data)->items->push_back(
            {info->index, info->name ? info->name : "", info->description ? info->description : "",
             info->owner_module == PA_INVALID_INDEX ? kNoIndex : info->owner_module,
             info->monitor_of_sink != PA_INVALID_INDEX, info->mute != 0});
      },
      &reply);
  return state_->Finish(operation, "Cannot list the inputs", error);
}

bool PulseConnection::ListSinkInputs(std::vector<SinkInput>& inputs, std::string& error) {
  inputs.clear();
  ListReply<SinkInput> reply{&inputs};
  auto* operation = pa_context_get_sink_input_info_list(
      state_->context,
      [](pa_context*, const pa_sink_input_info* info, int eol, void* data) {
        if (eol || !info) return;
        // The loudest channel stands for the stream: with channels at 32768 and 65536 the maximum
        // is 65536, PulseAudio's full volume, which reads as 1.0 linear.
        static_cast<ListReply<SinkInput>*>(data)->items->push_back(
            {info->index, info->owner_module == PA_INVALID_INDEX ? kNoIndex : info->owner_module,
             static_cast<float>(pa_sw_volume_to_linear(pa_cvolume_max(&info->volume))), info->volume.channels});
      },
      &reply);
  return state_->Finish(operation, "Cannot list the streams", error);
}

bool PulseConnection::SetSinkInputVolume(const SinkInput& input, float linear, std::string& error) {
  pa_cvolume volume;
  // Every channel gets the same volume, so a balance between them is lost. The count comes from
  // the listed input, with at least one channel. PulseAudio's scale is cubic: a linear 0.125
  // becomes 32768, half of full volume. Negative values are taken as silence.
  pa_cvolume_set(&volume, input.channels > 0 ? static_cast<unsigned>(input.channels) : 1u,
                 pa_sw_volume_from_linear(linear < 0 ? 0.0 : linear));
  Reply reply;
  auto* operation = pa_context_set_sink_input_volume(
      state_->context, input.index, &volume,
      [](pa_context*, int ok, void* data) { static_cast<Reply*>(data)->success = ok != 0; }, &reply);
  return state_->Succeeded(operation, reply, "Cannot set a stream's volume", error);
}

bool PulseConnection::SetSourceMute(const std::string& name, bool mute, std::string& error) {
  Reply reply;
  // Addressed by name, not by index as the other requests are, so no listing is needed first.
  auto* operation = pa_context_set_source_mute_by_name(
      state_->context, name.c_str(), mute ? 1 : 0,
      [](pa_context*, int ok, void* data) { static_cast<Reply*>(data)->success = ok != 0; }, &reply);
  return state_->Succeeded(operation, reply, "Cannot unmute the input", error);
}

}  // namespace vz
