' Numbers from remote calls: a textual number counts, a call that gives
' nothing is a failure, not 0.
Option Explicit
Dim failures : failures = 0
Sub expect(actual, expected, what)
  If actual <> expected Then
    WScript.Echo "FAILED: " & what & ": got " & actual & ", expected " & expected
    failures = failures + 1
  End If
End Sub

Dim tm, client, count
Set tm = CreateObject("QVVm6.TitleManager")
Set client = tm.getClient
client.connect
expect client.previewGetSequenceImageFiles(3, "seq.png"), 12, "a textual number"
On Error Resume Next
count = client.previewGenerateID
expect Err.Number, &H80004005, "a void result fails"
expect Err.Description, "Illegal State Exception, Remote call generateID returned no value", "void text"
Dim processor
Set processor = client.createAsyncProcessor
expect Err.Description, "Cannot change AsyncRegistry while client is open", "no processor while connected"
Err.Clear
On Error Goto 0
client.disconnect
' The refused processor was dropped: closed, the client takes a new one.
Set processor = client.createAsyncProcessor
expect processor Is client.createAsyncProcessor, True, "the same processor after that"
If failures = 0 Then WScript.Echo "remote_results.vbs ok"
