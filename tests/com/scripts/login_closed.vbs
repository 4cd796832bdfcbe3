' A server that closes instead of telling the login's result: connect fails
' with a text that says the connection is gone, never reports success, and
' no disconnect handler runs for a connect that failed.
Option Explicit
Dim failures : failures = 0
Sub expect(actual, expected, what)
  If actual <> expected Then
    WScript.Echo "FAILED: " & what & ": got " & actual & ", expected " & expected
    failures = failures + 1
  End If
End Sub

Dim tm, client, told, title
told = 0
Class Count
  Public Default Sub Handle()
    told = told + 1
  End Sub
End Class

Set tm = CreateObject("QVVm6.TitleManager")
Set client = tm.getClient
Set client.onDisconnectListener = New Count
On Error Resume Next
client.connect
expect Err.Number, &H80004005, "connect fails"
Dim gone : gone = Err.Description
If gone <> "Communication error, Client is not connected" And gone <> "Client disconnected." Then
  expect gone, "a text that says the connection is gone", "connect text"
End If
Err.Clear
client.getZoneState "Lower"
expect Err.Description, "Communication error, Not connected", "no zone state while closed"
Err.Clear
Set title = tm.createTitle("Lower")
expect IsEmpty(title), True, "no title without a connection"
On Error Goto 0
expect told, 0, "a failed connect tells no handler"
If failures = 0 Then WScript.Echo "login_closed.vbs ok"
