' A server that closes instead of answering a zone query, as one that
' restarts: the query fails with a text that says the connection is gone,
' the disconnect handler hears of it once and connects again from inside
' the wait, and the new connection stays and carries what follows.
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
Class Reconnect
  Public Default Sub Handle()
    told = told + 1
    client.connect
  End Sub
End Class

Set tm = CreateObject("QVVm6.TitleManager")
Set client = tm.getClient
Set client.onDisconnectListener = New Reconnect
client.connect
Set title = tm.createTitle("Lower")
title.set "text", "String", "before"
On Error Resume Next
client.getZoneState "Lower"
Dim gone : gone = Err.Description
On Error Goto 0
If gone <> "Communication error, Client is not connected" And gone <> "Client disconnected." Then
  expect gone, "a text that says the connection is gone", "query after the close"
End If
expect told, 1, "the handler heard of the loss once"
expect client.getServerVersion, "2296", "connected again"
' The restarted server has no title: the script makes it anew.
Set title = Nothing
Set title = tm.createTitle("Lower")
title.set "text", "String", "after"
client.disconnect
expect told, 1, "the script's own disconnect tells no handler"
If failures = 0 Then WScript.Echo "server_restart.vbs ok"
